#include "reports/report_spreadsheet.h"

#include "records/text_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace kovir {

namespace {

QString not_saved(const QString& path, const QString& why)
{
    return QStringLiteral("Не удалось сохранить отчёт в файл %1: %2").arg(QDir::toNativeSeparators(path), why);
}

// The whole file or nothing, readable by its owner alone: the list of unreadable entries holds names.
bool save_whole(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size()) {
        *error = not_saved(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = not_saved(path, file.errorString());
        return false;
    }
    return true;
}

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

QString csv_cell(const QString& text)
{
    const bool quoted = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text.startsWith(QLatin1Char(' '))
        || text.endsWith(QLatin1Char(' '));
    if (!quoted)
        return text;
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString csv_row(const QStringList& cells)
{
    QStringList quoted;
    for (const QString& cell : cells)
        quoted << csv_cell(cell);
    return quoted.join(QLatin1Char(';'));
}

} // namespace

bool write_report_xlsx(const QString& path, const std::vector<ReportTable>& tables, QString* error)
{
    // The library writes to a file name of its own: a private folder first, then the whole file at its place.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        *error = not_saved(path, QStringLiteral("нет места для временного файла"));
        return false;
    }
    const QString built = scratch.filePath(QStringLiteral("report.xlsx"));
    lxw_workbook* book = workbook_new(QFile::encodeName(built).constData());
    if (!book) {
        *error = not_saved(path, QStringLiteral("не удалось начать книгу"));
        return false;
    }
    const bool filled = fill_workbook(book, tables);
    const lxw_error closed = workbook_close(book);
    if (!filled || closed != LXW_NO_ERROR) {
        *error = not_saved(path,
                           closed != LXW_NO_ERROR ? QString::fromUtf8(lxw_strerror(closed))
                                                  : QStringLiteral("не удалось добавить лист"));
        return false;
    }
    QFile file(built);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = not_saved(path, file.errorString());
        return false;
    }
    return save_whole(path, file.readAll(), error);
}

QByteArray report_csv(const std::vector<ReportTable>& tables)
{
    QStringList lines;
    for (const ReportTable& table : tables) {
        if (!lines.isEmpty())
            lines << QString();
        lines << csv_row({table.title});
        lines << csv_row(table.header);
        for (const QList<ReportCell>& cells : table.rows) {
            QStringList texts;
            for (const ReportCell& cell : cells)
                texts << cell.text;
            lines << csv_row(texts);
        }
        for (const QString& note : table.notes)
            lines << csv_row({note});
    }
    return encode_lines(lines);
}

bool write_report_csv(const QString& path, const std::vector<ReportTable>& tables, QString* error)
{
    return save_whole(path, report_csv(tables), error);
}

} // namespace kovir
