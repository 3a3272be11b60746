/*
 * Finds and mends slips of punctuation and spacing in a text. make_rules() builds a table of
 * rules: a regular expression, a function for the replacement and, for some, a test for
 * exceptions. typography_slips() runs the table over one line; tidy_line() applies the slips that
 * do not overlap and looks again; tidy_text() splits a text into lines for it. The table is built
 * once and shared, and slips point into it.
 */
#include "proof/typography.h"

#include "proof/program_vocabulary.h"

#include <algorithm>

namespace kovir {

namespace {

QRegularExpression pattern(const char* text)
{
    // The option makes \s and \S follow Unicode, so a no-break space counts as a space; optimize()
    // compiles the pattern now, not at its first match.
    QRegularExpression re(QString::fromUtf8(text), QRegularExpression::UseUnicodePropertiesOption);
    re.optimize();
    return re;
}

bool is_latin_letter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

// "D<S", "10^12", "D=S": spaces right after such a token are the formula's own.
bool follows_formula(QStringView line, qsizetype at)
{
    for (qsizetype i = at - 1; i >= 0 && !line[i].isSpace(); --i) {
        if (line[i] == u'<' || line[i] == u'>' || line[i] == u'=' || line[i] == u'^')
            return true;
    }
    return false;
}

bool space_before_mark_left_alone(QStringView line, const QRegularExpressionMatch& m)
{
    // The match covers the spaces alone, so capturedEnd() is the mark and the character after it
    // is one further: in "доза .5" that is the 5, and the space stays.
    const qsizetype after = m.capturedEnd() + 1;
    // ".5" and ",5" may start a number.
    const bool number_follows = after < line.size() && line[after].isDigit();
    return number_follows || follows_formula(line, m.capturedStart());
}

bool spaces_left_alone(QStringView line, const QRegularExpressionMatch& m)
{
    return follows_formula(line, m.capturedStart());
}

// "D:S" and the like: a mark between two Latin letters belongs to a formula.
bool missing_space_left_alone(QStringView line, const QRegularExpressionMatch& m)
{
    const qsizetype mark = m.capturedStart();
    // Both neighbours must be Latin, so "зуд,сыпь" still gets its space; a closing bracket is
    // never excused. The pattern has matched a letter after the mark, so mark + 1 is inside the
    // line.
    return line[mark] != u')' && mark > 0 && is_latin_letter(line[mark - 1]) && is_latin_letter(line[mark + 1]);
}

// After an abbreviation the dot ends no sentence: a word of at most three letters ("Кл.", "г.",
// "An.", "St.") or one the program's own tables write with a dot ("Относ. плотность").
bool lower_case_left_alone(QStringView line, const QRegularExpressionMatch& m)
{
    const qsizetype dot = m.capturedStart();
    qsizetype from = dot;
    while (from > 0 && line[from - 1].isLetter())
        --from;
    const QStringView word = line.mid(from, dot - from);
    // No letters before the dot, as in "5. зуд", means no abbreviation, so the capital is put in.
    if (word.isEmpty())
        return false;
    return word.size() <= 3 || vocabulary_abbreviations().contains(word.toString().toLower());
}

QString nothing(const QRegularExpressionMatch&)
{
    return {};
}

QString one_space(const QRegularExpressionMatch&)
{
    return QStringLiteral(" ");
}

QString space_after_mark(const QRegularExpressionMatch& m)
{
    return m.captured(1) + QLatin1Char(' ') + m.captured(2);
}

QString one_dot(const QRegularExpressionMatch&)
{
    return QStringLiteral(".");
}

// "г.; " at the end keeps its own dot.
QString dot_at_line_end(const QRegularExpressionMatch& m)
{
    return m.captured(1).isEmpty() ? QStringLiteral(".") : m.captured(1);
}

QString capital_after_dot(const QRegularExpressionMatch& m)
{
    return QLatin1Char('.') + m.captured(1) + m.captured(2).toUpper();
}

std::vector<TypographyRule> make_rules()
{
    std::vector<TypographyRule> rules;
    rules.push_back({QStringLiteral("Пробел перед знаком препинания"), QStringLiteral("Убрать пробел"),
                     pattern("(?<=[^\\s,.;:!?])[ \\t]+(?=[,.;:!?])"), nothing, space_before_mark_left_alone});
    rules.push_back({QStringLiteral("Лишние пробелы между словами"), QStringLiteral("Оставить один пробел"),
                     pattern("(?<=\\S) {2,}(?=[^\\s,.;:!?])"), one_space, spaces_left_alone});
    rules.push_back({QStringLiteral("Нет пробела после знака препинания"), QStringLiteral("Вставить пробел"),
                     pattern("([,;:)])(\\p{L})"), space_after_mark, missing_space_left_alone});
    // Dots in a row, "...", are not matched: two dots need a space between them.
    rules.push_back({QStringLiteral("Лишний знак перед точкой"), QStringLiteral("Оставить одну точку"),
                     pattern("\\.[ \\t]+\\.|[,;][ \\t]*\\."), one_dot});
    rules.push_back({QStringLiteral("Запятая в конце строки"), QStringLiteral("Поставить точку"),
                     pattern("([.!?]?)[,;][ \\t]*$"), dot_at_line_end, nullptr, true});
    rules.push_back({QStringLiteral("Строчная буква после точки"), QStringLiteral("Начать с прописной буквы"),
                     pattern("\\.([ \\t]+)(\\p{Ll})"), capital_after_dot, lower_case_left_alone});
    return rules;
}

} // namespace

const std::vector<TypographyRule>& typography_rules()
{
    // Must not change once built: a TypographySlip keeps the address of its rule.
    static const std::vector<TypographyRule> rules = make_rules();
    return rules;
}

std::vector<TypographySlip> typography_slips(QStringView line, bool line_finished)
{
    std::vector<TypographySlip> slips;
    for (const TypographyRule& rule : typography_rules()) {
        if (rule.finished_lines_only && !line_finished)
            continue;
        for (auto it = rule.finds.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (rule.leaves_alone && rule.leaves_alone(line, m))
                continue;
            slips.push_back({{m.capturedStart(), m.capturedLength()}, rule.fix(m), &rule});
        }
    }
    // Stable, so of two slips starting at the same place the earlier rule's stays first, and
    // tidy_line() takes that one.
    std::stable_sort(slips.begin(), slips.end(),
                     [](const TypographySlip& a, const TypographySlip& b) { return a.span.start < b.span.start; });
    return slips;
}

QString tidy_line(const QString& line, bool line_finished)
{
    QString text = line;
    // A mend may make a slip of another rule (", ." becomes ",." becomes "."); a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        const std::vector<TypographySlip> slips = typography_slips(text, line_finished);
        if (slips.empty())
            break;
        std::vector<const TypographySlip*> taken;
        qsizetype end = 0;
        for (const TypographySlip& slip : slips) {
            // A slip that starts inside one already taken waits for the next round, where it is
            // sought afresh in the mended text.
            if (slip.span.start >= end) {
                taken.push_back(&slip);
                end = slip.span.start + slip.span.length;
            }
        }
        // From the right, since a replacement of another length would shift the starts of the
        // slips after it.
        for (auto it = taken.rbegin(); it != taken.rend(); ++it)
            text.replace((*it)->span.start, (*it)->span.length, (*it)->replacement);
    }
    return text;
}

QString tidy_text(const QString& text, bool last_line_finished)
{
    QString tidied;
    tidied.reserve(text.size());
    qsizetype start = 0;
    for (;;) {
        const qsizetype lf = text.indexOf(u'\n', start);
        qsizetype end = lf < 0 ? text.size() : lf;
        // end > start keeps the look back inside this line; a text beginning with LF would
        // otherwise be read at index -1.
        const bool cr = end > start && text[end - 1] == u'\r';
        // A line with LF after it is finished whatever the flag says; the flag decides for the
        // last one only.
        tidied += tidy_line(text.mid(start, end - start - (cr ? 1 : 0)), lf >= 0 || last_line_finished);
        if (lf < 0)
            return tidied;
        tidied += cr ? QStringLiteral("\r\n") : QStringLiteral("\n");
        start = lf + 1;
    }
}

} // namespace kovir
