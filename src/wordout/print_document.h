#pragma once

#include <QString>

namespace kovir {

class SettingsStore;
class WordOutput;
struct CurrentCase;

// "Печать в word", and the page of every other way out: a new document with the stored letterhead,
// the title of the document kind, the document text one paragraph per line, and the signature
// block; every page numbered, and from the second on a header with the patient and the case
// number. date is the short date of today. The case record is only read.
void print_document(WordOutput& out, const SettingsStore& store, const CurrentCase& current,
                    const QString& document_text, const QString& date);

// How every print begins: a new run, its pages numbered and from the second on headed with
// running_header (none when empty), the stored letterhead, then the title's style: 12 points,
// bold, centred, neither italic nor underlined.
void begin_printed_pages(WordOutput& out, const SettingsStore& store, const QString& running_header);

// What the written file is named after: "Эпикриз", "Осмотр", "Дневник", or "Документ" with no kind set.
QString printed_kind_name(const CurrentCase& current);

// The title of a printed file: the kind and the patient, "Эпикриз Иванов И.И.".
QString printed_title(const CurrentCase& current);

// The patient the document was written for, also once registration has emptied the patient's name.
QString printed_patient(const CurrentCase& current);

// The header of the pages after the first: "Иванов И.И.   И/б № 1234", either part left out when empty.
QString running_header_text(const CurrentCase& current);

} // namespace kovir
