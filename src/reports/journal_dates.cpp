#include "reports/journal_dates.h"

namespace kovir {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a run of digits at pos; false when their count is not one of the allowed ones.
bool read_number(QByteArrayView text, qsizetype& pos, int min_digits, int max_digits, int& value, int& digits)
{
    value = 0;
    digits = 0;
    while (pos < text.size() && is_digit(text[pos])) {
        if (++digits > max_digits)
            return false;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return digits >= min_digits;
}

} // namespace

std::optional<QDate> read_journal_date(QByteArrayView text, const QDate& today)
{
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);

    qsizetype pos = 0;
    int day = 0, month = 0, year = 0, digits = 0;
    if (!read_number(text, pos, 1, 2, day, digits) || pos >= text.size() || text[pos++] != '.')
        return std::nullopt;
    if (!read_number(text, pos, 1, 2, month, digits) || pos >= text.size() || text[pos++] != '.')
        return std::nullopt;
    if (!read_number(text, pos, 2, 4, year, digits) || digits == 3 || pos != text.size())
        return std::nullopt;

    if (digits == 2) {
        const QDate this_century(2000 + year, month, day);
        // A day that 2000 + yy lacks (29.02 of a common year), 1900 + yy lacks too.
        if (!this_century.isValid())
            return std::nullopt;
        if (this_century <= today)
            return this_century;
        year += 1900;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace kovir
