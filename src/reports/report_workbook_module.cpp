// The report's workbook writer as a module of its own, loaded by report_spreadsheet.cpp at the first
// workbook: libxlsxwriter and the libminizip it brings are not linked into every start.

#include "reports/report_spreadsheet.h"
#include "reports/report_table.h"

#include <QFile>
#include <QString>

#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

namespace {

using kovir::ReportCell;
using kovir::ReportTable;

// Excel's rules for a sheet name: at most 31 characters, none of []:*?/\.
QString sheet_name(const QString& title)
{
    QString name = title;
    for (QChar& ch : name) {
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = QLatin1Char(' ');
    }
    return name.left(31);
}

// Columns as wide as their longest text, in characters, within reason.
std::vector<double> column_widths(const ReportTable& table)
{
    std::vector<double> widths(std::size_t(table.header.size()), 0);
    auto widen = [&](qsizetype column, const QString& text) {
        if (column < qsizetype(widths.size()))
            widths[std::size_t(column)] = std::max(widths[std::size_t(column)], double(text.size()));
    };
    for (qsizetype c = 0; c < table.header.size(); ++c)
        widen(c, table.header.at(c));
    for (const QList<ReportCell>& row : table.rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            widen(c, row.at(c).text);
    }
    for (double& w : widths)
        w = std::clamp(w + 2, 8.0, 100.0);
    return widths;
}

bool fill_workbook(lxw_workbook* book, const std::vector<ReportTable>& tables)
{
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* one_decimal = workbook_add_format(book);
    format_set_num_format(one_decimal, "0.0");
    for (const ReportTable& table : tables) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, sheet_name(table.title).toUtf8().constData());
        if (!sheet)
            return false;
        const std::vector<double> widths = column_widths(table);
        for (std::size_t c = 0; c < widths.size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
        for (qsizetype c = 0; c < table.header.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), table.header.at(c).toUtf8().constData(), bold);
        lxw_row_t row = 1;
        for (const QList<ReportCell>& cells : table.rows) {
            for (qsizetype c = 0; c < cells.size(); ++c) {
                const ReportCell& cell = cells.at(c);
                if (cell.number)
                    worksheet_write_number(sheet, row, lxw_col_t(c), *cell.number,
                                           cell.decimals > 0 ? one_decimal : nullptr);
                else
                    worksheet_write_string(sheet, row, lxw_col_t(c), cell.text.toUtf8().constData(), nullptr);
            }
            ++row;
        }
        if (!table.notes.isEmpty())
            ++row;
        for (const QString& note : table.notes)
            worksheet_write_string(sheet, row++, 0, note.toUtf8().constData(), nullptr);
    }
    return true;
}

// The workbook at file; empty, or why it could not be written, in Russian or as the library says it.
QString written_workbook(const QString& file, const std::vector<ReportTable>& tables)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
    if (!book)
        return QStringLiteral("не удалось начать книгу");
    const bool filled = fill_workbook(book, tables);
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(closed));
    if (!filled)
        return QStringLiteral("не удалось добавить лист");
    return {};
}

} // namespace

extern "C" void kovir_write_workbook(const QString& file, const std::vector<ReportTable>& tables, QString& failure)
{
    failure = written_workbook(file, tables);
}
