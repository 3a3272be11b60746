#pragma once

#include <QByteArrayView>
#include <QDate>

#include <optional>

namespace kovir {

// A date of the journal as doctors type it: day.month.year, one or two digits for the day and the
// month, two or four for the year ("1.2.06", "01.02.2006", "01.02.06"); spaces around it are
// ignored. A two-digit year is 2000 + yy unless that date lies after today, then 1900 + yy.
// Anything else, 31.02.06 included, is no date. The text is the journal's own bytes.
std::optional<QDate> read_journal_date(QByteArrayView text, const QDate& today);

// The same, with the date's month as one number (year × 12 + month − 1), read without the
// calendar's slower conversions: the report reads three dates of each of 400,000 entries.
struct JournalDate {
    QDate date;
    int month = 0;
};
std::optional<JournalDate> read_journal_date_and_month(QByteArrayView text, const QDate& today);

// The number of a date's month, as above.
inline int month_number(int year, int month)
{
    return year * 12 + month - 1;
}

} // namespace kovir
