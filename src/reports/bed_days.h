#pragma once

#include <QDate>
#include <QString>

namespace kovir {

// One stay in the department; discharged is never before admitted.
struct Stay {
    QDate admitted;
    QDate discharged;
};

// The Russian counting: the day of admission and the day of discharge together make one bed-day.
// The counted days are those from admission up to the day before discharge, or the one day of a
// stay that began and ended on the same day: [first, end) as Julian day numbers.
struct CountedDays {
    qint64 first = 0;
    qint64 end = 0;
};
CountedDays counted_days(const Stay& stay);

// All bed-days of the stay: 1.2 to 10.2 is 9, one day is 1.
qint64 bed_days(const Stay& stay);
// Those of its bed-days that fall from `from` to `to`, both included: a stay over the turn of a month
// counts in each month by its days there.
qint64 bed_days_within(const Stay& stay, const QDate& from, const QDate& to);

// The rule as the report states it under its tables.
QString bed_day_rule();

} // namespace kovir
