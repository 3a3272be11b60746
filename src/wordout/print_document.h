#pragma once

#include <QString>

namespace kovir {

class SettingsStore;
class WordOutput;
struct CurrentCase;

// "Печать в word": a new document with the stored letterhead, the title of the document kind, the
// document text and the signature block, left open for the user. date is the short date of today.
void print_document(WordOutput& out, const SettingsStore& store, CurrentCase& current,
                    const QString& document_text, const QString& date);

// What the written file is named after: "Эпикриз", "Осмотр", "Дневник", or "Документ" with no kind set.
QString printed_kind_name(const CurrentCase& current);

} // namespace kovir
