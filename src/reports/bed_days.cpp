/*
 * Turns a stay into a half-open range of Julian day numbers and counts by subtraction. The
 * whole-stay count and the per-period count both start from counted_days, so the parts in
 * adjoining periods add up to the whole.
 */
#include "reports/bed_days.h"

#include <algorithm>

namespace kovir {

CountedDays counted_days(const Stay& stay)
{
    const qint64 first = stay.admitted.toJulianDay();
    const qint64 discharge_day = stay.discharged.toJulianDay();
    return {first, std::max(discharge_day, first + 1)};
}

qint64 bed_days(const Stay& stay)
{
    const CountedDays days = counted_days(stay);
    return days.end - days.first;
}

qint64 bed_days_within(const Stay& stay, const QDate& from, const QDate& to)
{
    const CountedDays days = counted_days(stay);
    const qint64 first = std::max(days.first, from.toJulianDay());
    // The day after to is the excluded end. For 28.12 to 05.01 clipped to January, the range runs
    // from 1 January to 5 January, which gives 4.
    const qint64 end = std::min(days.end, to.toJulianDay() + 1);
    // A stay outside the period can give a negative difference, which counts as 0.
    return std::max<qint64>(0, end - first);
}

QString bed_day_rule()
{
    return QStringLiteral("Койко-дни считаются так: день поступления и день выписки вместе — один койко-день "
                          "(с 01.02 по 10.02 — 9 койко-дней; поступил и выписан в один день — 1 койко-день). "
                          "Пребывание на стыке месяцев делится по дням в каждом месяце: день поступления "
                          "считается, день выписки — нет (с 28.12 по 05.01 — 4 койко-дня в декабре и 4 в январе). "
                          "Средний койко-день — койко-дни месяца, делённые на число выписанных в нём.");
}

} // namespace kovir
