#pragma once

#include "reports/journal_contents.h"

#include <QDate>

#include <vector>

namespace kovir {

// One month of the period: who came, who left, and the bed-days that lie in it.
struct MonthFigures {
    int year = 0;
    int month = 0;
    qint64 admitted = 0; // admission date in the month (and in the period)
    qint64 discharged = 0; // discharge date in the month (and in the period)
    qint64 bed_days = 0; // the stays' counted days that fall in the month and the period

    bool operator==(const MonthFigures&) const = default;
};

// Every month that the period from..to touches, in order, the first and last cut to the period.
std::vector<MonthFigures> month_figures(const std::vector<CountedStay>& stays, const QDate& from, const QDate& to);

} // namespace kovir
