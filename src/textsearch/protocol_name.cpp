/*
 * Takes a file name apart from its end, since the patient in front has no fixed form. The
 * extension goes first, then a bracketed number if there is one, and the ten characters before
 * that must be a real date.
 */
#include "textsearch/protocol_name.h"

namespace kovir {

namespace {

bool digits(QStringView text, qsizetype from, qsizetype count)
{
    if (from < 0 || from + count > text.size())
        return false;
    for (qsizetype i = from; i < from + count; ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

int number(QStringView text, qsizetype from, qsizetype count)
{
    return text.mid(from, count).toInt();
}

} // namespace

bool is_protocol_name(const QString& file_name)
{
    return file_name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
}

// By hand rather than by a regular expression: a first build parses every name of the archive.
ProtocolName parse_protocol_name(const QString& file_name)
{
    ProtocolName parsed;
    const QStringView name(file_name);
    qsizetype end = is_protocol_name(file_name) ? name.size() - 4 : -1;
    // " (2)" and the like before the extension
    if (end > 0 && name[end - 1] == u')') {
        const qsizetype open = name.lastIndexOf(u'(', end - 1);
        // In "A 01_02_2024 (2).txt" end is 16 and open 13, so one digit is checked and end becomes
        // 12; "()" fails the length test.
        if (open > 1 && end - open > 2 && name[open - 1] == u' ' && digits(name, open + 1, end - 2 - open))
            end = open - 1;
    }
    // Without ".txt" end is -1, so start is negative and the name falls through to the undated
    // result.
    const qsizetype start = end - 10; // "dd_mm_yyyy"
    if (start >= 1 && name[start - 1] == u' ' && digits(name, start, 2) && name[start + 2] == u'_'
        && digits(name, start + 3, 2) && name[start + 5] == u'_' && digits(name, start + 6, 4)) {
        const QDate date(number(name, start + 6, 4), number(name, start + 3, 2), number(name, start, 2));
        // A day such as 31_02_2024 has the form but is no date: it stays in the patient's text.
        if (date.isValid()) {
            parsed.patient = name.first(start - 1).toString();
            parsed.date = date;
            return parsed;
        }
    }
    parsed.patient = is_protocol_name(file_name) ? file_name.chopped(4) : file_name;
    return parsed;
}

} // namespace kovir
