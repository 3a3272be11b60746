/*
 * Turns document lines into runs of bold, raised and plain text and types them through a
 * WordOutput. type_document_text cuts the text at CR LF and gives each line to printed_line, which
 * separates the opening, puts non-breaking characters into both parts and then splits them at
 * exponents. The non-breaking step has to come first, since a unit such as "х 10^9/л" can be
 * recognised only while its caret is still in the text. The lists of openings and units are built
 * at their first use and shared by all later calls.
 */
#include "wordout/printed_lines.h"

#include "app/complaint_phrasing.h"
#include "app/phrase_vocabulary.h"
#include "records/epicrisis_header.h"
#include "records/sick_leave_block.h"
#include "sections/anamnesis_recipes.h"
#include "sections/laboratory_forms.h"
#include "sections/objective_status_recipes.h"
#include "sections/status_localis_recipes.h"
#include "wordout/word_output.h"

#include <algorithm>

namespace kovir {

namespace {

constexpr QChar kNoBreakSpace(0x00A0);
constexpr QChar kNoBreakHyphen(0x2011);
constexpr QChar kWordJoiner(0x2060); // no break here, and nothing to see

// The order lets callers stop at the first match and still get the longest one. Empty texts go
// because every string starts with an empty one, so such an entry would match anywhere.
QStringList longest_first(QStringList texts)
{
    texts.removeDuplicates();
    texts.removeAll(QString());
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return texts;
}

// Takes ASCII digits only, where QChar::isDigit would also accept the digits of other scripts.
bool is_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Where the number that starts at from ends: digits, and a decimal point or comma between digits.
qsizetype number_end(const QString& s, qsizetype from)
{
    qsizetype k = from;
    while (k < s.size() && is_digit(s[k]))
        ++k;
    // The separator counts only with a digit after it: "36.6" ends after its last 6, while in
    // "12." the full stop stays outside the number.
    if (k + 1 < s.size() && (s[k] == QLatin1Char('.') || s[k] == QLatin1Char(',')) && is_digit(s[k + 1])) {
        k += 1;
        while (k < s.size() && is_digit(s[k]))
            ++k;
    }
    return k;
}

// The non-breaking characters of the printed copy: a hyphen that holds a range together, spaces
// that hold a number to its unit, and a word joiner after each slash inside the unit ("г/л").
QString without_breaks(const QString& line)
{
    QString s = line;
    std::vector<qsizetype> joins;
    const QStringList& units = measure_units();
    for (qsizetype k = 0; k < s.size(); ++k) {
        if (!is_digit(s[k]) || (k > 0 && is_digit(s[k - 1])))
            continue;
        const qsizetype end = number_end(s, k);
        // "0-1": the hyphen of a range holds its two numbers together.
        if (end + 1 < s.size() && s[end] == QLatin1Char('-') && is_digit(s[end + 1])) {
            // One character replaces another, so the positions still to be scanned stay right. In
            // "3-5 г/л" the 3 takes this branch, and the 5 is then visited as a number of its own
            // and held to its unit.
            s[end] = kNoBreakHyphen;
        } else {
            qsizetype unit_at = end;
            while (unit_at < s.size() && s[unit_at] == QLatin1Char(' '))
                ++unit_at;
            // A unit written straight after the number, with no space, is left as it is and gets
            // no word joiner either.
            if (unit_at > end) {
                for (const QString& unit : units) {
                    const qsizetype after = unit_at + unit.size();
                    // A letter right after the match means the unit is only the beginning of a
                    // longer word, so it does not count. The size check comes first because
                    // s[after] does not exist at the end of the line.
                    if (QStringView(s).mid(unit_at).startsWith(unit) && (after == s.size() || !s[after].isLetter())) {
                        // Starts at the end of the number, so the gap and the spaces inside the
                        // unit are both replaced. For "5 г/л" end is 1 and after is 5: the space
                        // at 1 becomes non-breaking and position 4, behind the slash, is noted.
                        // Joiners are not inserted yet, as that would shift the positions in use
                        // here.
                        for (qsizetype b = end; b < after; ++b) {
                            if (s[b] == QLatin1Char(' '))
                                s[b] = kNoBreakSpace;
                            else if (s[b] == QLatin1Char('/') && b + 1 < after)
                                joins.push_back(b + 1);
                        }
                        break;
                    }
                }
            }
        }
        // Goes on behind the number, not behind the unit, so digits inside a unit are visited too;
        // the spaces there are non-breaking by then and match no unit again.
        k = end - 1;
    }
    // The positions were collected in rising order; inserting from the last one back leaves the
    // earlier ones valid.
    for (auto at = joins.rbegin(); at != joins.rend(); ++at)
        s.insert(*at, kWordJoiner);
    return s;
}

// Splits a stretch at each exponent: "10^12/л" is "10", a raised "12", then "/л".
void add_with_exponents(std::vector<PrintedRun>& runs, const QString& text, bool bold)
{
    qsizetype plain = 0;
    // The bounds guarantee a neighbour on both sides of the caret. In "10^12/л" the caret is at 2
    // and end becomes 5: "10" and the raised "12" are added, the caret is dropped, and plain moves
    // to 5.
    for (qsizetype k = 1; k + 1 < text.size(); ++k) {
        if (text[k] != QLatin1Char('^') || !is_digit(text[k - 1]) || !is_digit(text[k + 1]))
            continue;
        qsizetype end = k + 1;
        while (end < text.size() && is_digit(text[end]))
            ++end;
        runs.push_back({text.mid(plain, k - plain), bold, false});
        runs.push_back({text.mid(k + 1, end - k - 1), bold, true});
        plain = end;
        k = end - 1;
    }
    // No empty run is added for a text that ends in an exponent, and an empty text gives no run at
    // all.
    if (plain < text.size())
        runs.push_back({text.mid(plain), bold, false});
}

} // namespace

const QStringList& section_openings()
{
    static const QStringList openings = longest_first(
        anamnesis_openings() + objective_status_openings() + status_localis_openings() + laboratory_openings()
        + list_section_openings() + epicrisis_header_openings() + QStringList{kComplaintsLeadIn, kSickLeaveLead});
    return openings;
}

const QStringList& measure_units()
{
    static const QStringList units = longest_first(laboratory_units() + vital_sign_units());
    return units;
}

// The first hit is the longest opening that fits. The comparison is case-sensitive and does not
// look at what follows the opening.
QString opening_of(const QString& line)
{
    for (const QString& opening : section_openings())
        if (line.startsWith(opening))
            return opening;
    return {};
}

std::vector<PrintedRun> printed_line(const QString& line)
{
    // Measured on the untouched line, because word joiners added later would change the length.
    // The two parts are then handled apart, so a number ending the opening is not tied to a unit
    // that begins the rest.
    const qsizetype opening = opening_of(line).size();
    std::vector<PrintedRun> runs;
    if (opening > 0)
        add_with_exponents(runs, without_breaks(line.left(opening)), true);
    add_with_exponents(runs, without_breaks(line.mid(opening)), false);
    return runs;
}

// Only changes of bold and superscript are sent, counted from both being off, so the caller must
// have them off before the call.
void type_document_text(WordOutput& out, const QString& text)
{
    bool bold = false;
    bool superscript = false;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const bool keep = !opening_of(line).isEmpty();
        if (keep)
            out.set_keep_with_next(true);
        for (const PrintedRun& run : printed_line(line)) {
            if (run.bold != bold)
                out.set_bold(bold = run.bold);
            if (run.superscript != superscript)
                out.set_superscript(superscript = run.superscript);
            out.type_text(run.text);
        }
        // Cleared before the paragraph ends, because a new paragraph takes over the font in force.
        if (bold)
            out.set_bold(bold = false);
        if (superscript)
            out.set_superscript(superscript = false);
        out.type_paragraph();
        // Switched off only after type_paragraph: the finished paragraph keeps the setting, and
        // the new one, which inherited it, loses it.
        if (keep)
            out.set_keep_with_next(false);
    }
}

} // namespace kovir
