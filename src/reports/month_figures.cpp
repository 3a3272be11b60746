#include "reports/month_figures.h"

#include <algorithm>

namespace kovir {

namespace {

int month_number(const QDate& date)
{
    return date.year() * 12 + date.month() - 1;
}

} // namespace

std::vector<MonthFigures> month_figures(const std::vector<CountedStay>& stays, const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid() || to < from)
        return {};
    const int first_month = month_number(from);
    std::vector<MonthFigures> months(std::size_t(month_number(to) - first_month + 1));
    for (std::size_t i = 0; i < months.size(); ++i) {
        const int number = first_month + int(i);
        months[i].year = number / 12;
        months[i].month = number % 12 + 1;
    }
    auto month_of = [&](const QDate& date) -> MonthFigures& { return months[std::size_t(month_number(date) - first_month)]; };

    const qint64 period_first = from.toJulianDay();
    const qint64 period_end = to.toJulianDay() + 1;
    for (const CountedStay& counted : stays) {
        const Stay& stay = counted.stay;
        if (stay.admitted >= from && stay.admitted <= to)
            ++month_of(stay.admitted).admitted;
        if (stay.discharged >= from && stay.discharged <= to)
            ++month_of(stay.discharged).discharged;
        const CountedDays days = counted_days(stay);
        qint64 day = std::max(days.first, period_first);
        const qint64 end = std::min(days.end, period_end);
        // Month by month: each takes the days of the stay up to its last day.
        while (day < end) {
            const QDate date = QDate::fromJulianDay(day);
            const qint64 next_month = QDate(date.year(), date.month(), 1).addMonths(1).toJulianDay();
            const qint64 until = std::min(end, next_month);
            month_of(date).bed_days += until - day;
            day = until;
        }
    }
    return months;
}

} // namespace kovir
