/*
 * Saves report tables as a workbook or as semicolon-separated text. The workbook is built by a
 * separately loaded module in a temporary folder and read back, while the text is put together in
 * memory; both then go through the same whole-file save. Failures on either path come back as
 * false with a message naming the target file.
 */
#include "reports/report_spreadsheet.h"

#include "records/text_file.h"
#include "store/program_module.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace kovir {

namespace {

QString not_saved(const QString& path, const QString& why)
{
    return QStringLiteral("Не удалось сохранить отчёт в файл %1: %2").arg(QDir::toNativeSeparators(path), why);
}

// The whole file or nothing, readable by its owner alone: the list of unreadable entries holds names.
bool save_whole(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so an earlier report
    // survives a failed save.
    QSaveFile file(path);
    // The order matters: permissions are narrowed before the first byte is written. A write that
    // takes fewer bytes than given counts as a failure.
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

const QString kWorkbookModule = QStringLiteral("kovir_report_xlsx");

// Loaded once, by the first caller of any thread; null when the module is not there.
auto* workbook_writer()
{
    // A static local is initialised once even when threads race for it. A null result is kept as
    // well, so a module that was not found is not looked for again in this run.
    static auto* const entry
        = program_module_function<decltype(kovir_write_workbook)>(kWorkbookModule, "kovir_write_workbook");
    return entry;
}

QString csv_cell(const QString& text)
{
    // A separator, quote or line break would split the cell, and outer spaces could be lost, so
    // such texts are quoted with inner quotes doubled: 5" becomes "5""".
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
    auto* const write_workbook = workbook_writer();
    if (!write_workbook) {
        *error = not_saved(path, module_not_loaded_text(kWorkbookModule));
        return false;
    }
    // The workbook is written to a file name of its own: a private folder first, then the whole file at its place.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        *error = not_saved(path, QStringLiteral("нет места для временного файла"));
        return false;
    }
    // scratch removes its folder when the function returns, so the built file has to be read
    // before that.
    const QString built = scratch.filePath(QStringLiteral("report.xlsx"));
    QString failure;
    // The module reports through the string alone: empty means the workbook was written.
    write_workbook(built, tables, failure);
    if (!failure.isEmpty()) {
        *error = not_saved(path, failure);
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
        // Only the first table finds the list empty, so the blank line falls between tables and
        // not before the first.
        if (!lines.isEmpty())
            lines << QString();
        lines << csv_row({table.title});
        lines << csv_row(table.header);
        // The shown texts are taken rather than the numbers, which keeps the decimal comma: "4,5",
        // not 4.5.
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
