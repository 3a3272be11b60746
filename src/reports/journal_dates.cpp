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

bool is_leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool is_valid(int year, int month, int day)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The calendar has no year 0.
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    return day <= kDays[month - 1] + (month == 2 && is_leap(year) ? 1 : 0);
}

// The Julian day number of a Gregorian date from year 1 on, in whole-number arithmetic alone.
qint64 julian_day(int year, int month, int day)
{
    const int a = (14 - month) / 12;
    const qint64 y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

} // namespace

std::optional<JournalDate> read_journal_date_and_month(QByteArrayView text, const QDate& today)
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
        // A day that 2000 + yy lacks (29.02 of a common year), 1900 + yy lacks too.
        if (!is_valid(2000 + year, month, day))
            return std::nullopt;
        year += julian_day(2000 + year, month, day) <= today.toJulianDay() ? 2000 : 1900;
    }
    if (!is_valid(year, month, day))
        return std::nullopt;
    return JournalDate{QDate::fromJulianDay(julian_day(year, month, day)), month_number(year, month)};
}

std::optional<QDate> read_journal_date(QByteArrayView text, const QDate& today)
{
    if (const std::optional<JournalDate> read = read_journal_date_and_month(text, today))
        return read->date;
    return std::nullopt;
}

} // namespace kovir
