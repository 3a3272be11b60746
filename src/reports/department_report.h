#pragma once

#include "reports/journal_contents.h"
#include "reports/month_figures.h"
#include "reports/report_table.h"

#include <QDate>

#include <vector>

namespace kovir {

namespace icd10 {
class Directory;
}

// The department's report for one period, from one reading of the journal.
struct DepartmentReport {
    QDate from;
    QDate to;
    std::vector<MonthFigures> months; // what the chart draws
    ReportTable by_month;
    ReportTable by_class; // ICD-10 classes and their blocks, the directory's tree
    ReportTable top_codes; // the ten most frequent codes
    ReportTable unreadable; // the whole journal's, whatever the period

    // In the order the dialog, the spreadsheet and the print give them.
    std::vector<ReportTable> tables() const { return {by_month, by_class, top_codes, unreadable}; }
};

// The tables of the period from..to. A stay counts in the ICD-10 tables when its discharge date
// lies in the period. directory may be null (the directory could not be read): codes then stay
// unplaced.
DepartmentReport department_report(const JournalContents& contents, const icd10::Directory* directory, const QDate& from,
                                   const QDate& to);

// "январь 2026".
QString month_caption(int year, int month);

// How many of the most frequent codes the report lists.
inline constexpr int kTopCodes = 10;

} // namespace kovir
