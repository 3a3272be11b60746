#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kovir {

class WordOutput;

// The section openings the program's recipes write at the start of a line ("An. morbi",
// "Локальный статус", "При выписке: ", the objective status and laboratory headings, ...), taken
// from the recipes themselves, the longest first.
const QStringList& section_openings();

// The units the recipes write after a number ("г/л", "х 10^9/л", "в мин"), the longest first.
const QStringList& measure_units();

// The opening a line starts with, or an empty text.
QString opening_of(const QString& line);

// One stretch of a line in the printed copy.
struct PrintedRun {
    QString text;
    bool bold = false;
    bool superscript = false;
    bool operator==(const PrintedRun&) const = default;
};

// A line of the document as the printed copy sets it (the document itself stays as it is): the
// opening it starts with in bold; "10^12" and "10^9" as 10 with a raised 12 or 9; a non-breaking
// hyphen inside a number range ("0-1"), non-breaking spaces between a number and its unit, and a
// word joiner after a slash inside the unit.
std::vector<PrintedRun> printed_line(const QString& line);

// Types the document text, one paragraph per line (each CR LF ends one, an empty line is an empty
// paragraph, the last line ends with a paragraph mark too). A line that starts a section is kept
// on the page of the line after it. Bold, superscript and keep with next are off afterwards.
void type_document_text(WordOutput& out, const QString& text);

} // namespace kovir
