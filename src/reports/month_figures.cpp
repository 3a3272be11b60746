/*
 * Spreads stays over the calendar months of a period. The months are laid out first, with their
 * beginnings as Julian days. Each stay then adds one to the months of its admission and discharge
 * if those dates lie in the period, and its counted days are cut to the period and split at the
 * month beginnings.
 */
#include "reports/month_figures.h"

#include "reports/journal_dates.h"

#include <algorithm>

namespace kovir {

std::vector<MonthFigures> month_figures(const std::vector<CountedStay>& stays, const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid() || to < from)
        return {};
    const int first_month = month_number(from.year(), from.month());
    const std::size_t count = std::size_t(month_number(to.year(), to.month()) - first_month + 1);
    std::vector<MonthFigures> months(count);
    // Where each month begins, as a Julian day, and where the last one ends: no calendar in the loop.
    std::vector<qint64> starts(count + 1);
    for (std::size_t i = 0; i <= count; ++i) {
        const int number = first_month + int(i);
        // Month numbers run on from year to year with January as 0 in the remainder: 24312 is 2026
        // * 12 + 0, January 2026. The extra last entry is the day after the final month.
        starts[i] = QDate(number / 12, number % 12 + 1, 1).toJulianDay();
        if (i < count) {
            months[i].year = number / 12;
            months[i].month = number % 12 + 1;
        }
    }

    const qint64 period_first = from.toJulianDay();
    // One past the last day, so that to itself counts.
    const qint64 period_end = to.toJulianDay() + 1;
    for (const CountedStay& counted : stays) {
        const Stay& stay = counted.stay;
        if (stay.admitted >= from && stay.admitted <= to)
            ++months[std::size_t(counted.admitted_month - first_month)].admitted;
        if (stay.discharged >= from && stay.discharged <= to)
            ++months[std::size_t(counted.discharged_month - first_month)].discharged;
        const CountedDays days = counted_days(stay);
        qint64 day = std::max(days.first, period_first);
        const qint64 end = std::min(days.end, period_end);
        // Month by month, from the month of the first counted day in the period.
        std::size_t month = day == days.first ? std::size_t(counted.admitted_month - first_month) : 0;
        // Counted days from 30 January up to but not including 3 February give 2 to January and 2
        // to February. A stay wholly outside the period has day at or past end, so its month index
        // is never used.
        while (day < end) {
            const qint64 until = std::min(end, starts[month + 1]);
            months[month].bed_days += until - day;
            day = until;
            ++month;
        }
    }
    return months;
}

} // namespace kovir
