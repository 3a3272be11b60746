/*
 * Types a finished report into the word output as paragraphs, one table after another. A shared
 * routine lays out heading, rows and notes, and is handed a function that turns a row of cells
 * into one line. Those functions read cells by position, so a change in a table's columns must be
 * matched in the function paired with it. The cells' texts are printed, not their numbers.
 */
#include "reports/report_print.h"

#include "app/dates.h"
#include "reports/department_report.h"
#include "wordout/print_document.h"
#include "wordout/word_output.h"

#include <QStringList>

namespace kovir {

namespace {

const QString kDash = QStringLiteral(" — ");

// "январь 2026: поступило 12, выписано 10, койко-дней 95, средний койко-день 9,5".
QString month_line(const QList<ReportCell>& row)
{
    return row.at(0).text + QStringLiteral(": поступило ") + row.at(1).text + QStringLiteral(", выписано ")
        + row.at(2).text + QStringLiteral(", койко-дней ") + row.at(3).text + QStringLiteral(", средний койко-день ")
        + row.at(4).text;
}

// The texts of the row, then its count: "XII  БОЛЕЗНИ КОЖИ И ПОДКОЖНОЙ КЛЕТЧАТКИ — 30".
QString counted_line(const QList<ReportCell>& row)
{
    // Empty cells are left out so that no stray gap appears between the texts. The row must have
    // at least one cell, since the last one is taken as the count.
    QStringList texts;
    for (qsizetype c = 0; c + 1 < row.size(); ++c) {
        if (!row.at(c).text.isEmpty())
            texts << row.at(c).text;
    }
    return texts.join(QStringLiteral("  ")) + kDash + row.last().text;
}

// "строка 17 (нет даты выписки): 5. 10.02.2006 ...".
QString unreadable_line(const QList<ReportCell>& row)
{
    return QStringLiteral("строка ") + row.at(0).text + QStringLiteral(" (") + row.at(1).text + QStringLiteral("): ")
        + row.at(2).text;
}

// Bold and italic are switched on the output itself, so each is switched off again before the text
// that must not carry it.
void table(WordOutput& out, const ReportTable& table, QString (*line)(const QList<ReportCell>&), bool numbered)
{
    out.set_bold(true);
    out.type_text(table.title);
    out.type_paragraph();
    out.set_bold(false);
    // An empty table still gets its heading and its notes, with one word in place of the rows.
    if (table.rows.isEmpty()) {
        out.type_text(QStringLiteral("нет"));
        out.type_paragraph();
    }
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        out.type_text((numbered ? QString::number(r + 1) + QStringLiteral(". ") : QString()) + line(table.rows.at(r)));
        out.type_paragraph();
    }
    out.set_italic(true);
    for (const QString& note : table.notes) {
        out.type_text(note);
        out.type_paragraph();
    }
    out.set_italic(false);
    out.type_paragraph();
}

} // namespace

void print_department_report(WordOutput& out, const SettingsStore& store, const DepartmentReport& report)
{
    // Comes before any text, since it starts the new run that the following paragraphs belong to.
    begin_printed_pages(out, store, printed_report_title(report));
    out.type_text(QStringLiteral("Отчёт отделения с ") + short_date(report.from) + QStringLiteral(" по ")
                  + short_date(report.to));
    out.type_paragraph();
    out.type_paragraph();

    // Set only after the period line, which keeps the alignment the page start left.
    out.set_alignment(Alignment::Left);
    // month_line needs five cells in a row and unreadable_line three, while counted_line takes
    // rows of any length from one up. Only the top codes are numbered, from 1.
    table(out, report.by_month, month_line, false);
    table(out, report.by_class, counted_line, false);
    table(out, report.top_codes, counted_line, true);
    table(out, report.unreadable, unreadable_line, false);
    out.release();
}

QString printed_report_title(const DepartmentReport& report)
{
    return QStringLiteral("Отчёт отделения ") + short_date(report.from) + QLatin1Char('-') + short_date(report.to);
}

} // namespace kovir
