// The report's tables as a workbook, read back by LibreOffice and by Python's own XML reader, and
// as CSV for spreadsheet programs set to Russian.
#include "icd10/catalog.h"
#include "records/text_file.h"
#include "reports/department_report.h"
#include "reports/journal_reading.h"
#include "reports/report_spreadsheet.h"
#include "support/journal_generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <QUrl>

using namespace kovir;

namespace {

// The report of a generated journal of a few thousand entries, for the year 2025.
DepartmentReport generated_report()
{
    const test::GeneratedJournal generated = test::generate_journal(3000, 10, 97);
    // The files vanish when this function returns, so both the reading and the report have to be
    // finished in here.
    QTemporaryDir dir;
    test::write_generated(generated, dir.path());
    // Held until the end of the function: the reading shares it and the report gets a bare pointer
    // to it.
    const auto directory = icd10::load_directory(QString::fromUtf16(icd10::kDirectoryResource)).directory;
    // Never set, so the reading runs to its end.
    std::atomic<bool> cancel = false;
    const JournalReading reading = read_department_journal(dir.filePath(QStringLiteral("Док/Журнал.txt")),
                                                           dir.filePath(QStringLiteral("Док/Прот")), directory,
                                                           test::generated_reading_day(), {}, cancel);
    return department_report(reading.contents, directory.get(), QDate(2025, 1, 1), QDate(2025, 12, 31));
}

// A table as LibreOffice writes a sheet as CSV, figures as shown: every row as wide as the widest.
QStringList as_calc_csv(const ReportTable& table)
{
    const qsizetype columns = table.header.size();
    // Takes the cells by value because it pads and quotes them in place. An empty list gives a row
    // of separators only: ";;" for three columns.
    auto row = [&](QStringList cells) {
        while (cells.size() < columns)
            cells << QString();
        for (QString& cell : cells) {
            // A cell is quoted only when it holds the separator or a quote, and quotes inside are
            // doubled: a"b becomes "a""b".
            if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"')))
                cell = QLatin1Char('"') + QString(cell).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                    + QLatin1Char('"');
        }
        return cells.join(QLatin1Char(';'));
    };
    QStringList lines{row(table.header)};
    for (const QList<ReportCell>& cells : table.rows) {
        QStringList texts;
        // The report writes 9,3 where the converted sheet shows 9.3. Only cells with decimals are
        // changed, so a comma in a diagnosis stays.
        for (const ReportCell& cell : cells)
            texts << (cell.decimals > 0 ? QString(cell.text).replace(QLatin1Char(','), QLatin1Char('.')) : cell.text);
        lines << row(texts);
    }
    // The sheet has an empty row between the table and its notes, but only when there are notes.
    if (!table.notes.isEmpty())
        lines << row({});
    for (const QString& note : table.notes)
        lines << row({note});
    return lines;
}

} // namespace

class TestReportSpreadsheet : public QObject {
    Q_OBJECT

private slots:
    void csv_for_russian_spreadsheets()
    {
        ReportTable months;
        months.title = QStringLiteral("По месяцам");
        months.header = {QStringLiteral("Месяц"), QStringLiteral("Койко-дни"), QStringLiteral("Средний")};
        // 28 over 3 is shown as 9,3, and an average over nothing as a dash instead of a division
        // by zero.
        months.rows
            = {{ReportCell::of_text(QStringLiteral("январь 2026")), ReportCell::count(28), ReportCell::average(28, 3)},
               {ReportCell::of_text(QStringLiteral("Итого")), ReportCell::count(0), ReportCell::average(0, 0)}};
        months.notes = {QStringLiteral("Койко-дни; день выписки не считается")};
        ReportTable lines;
        lines.title = QStringLiteral("Нечитаемые записи");
        lines.header = {QStringLiteral("Строка"), QStringLiteral("Текст")};
        // Leading spaces have to survive, the inner quotes force quoting, and Ω has no place in
        // CP1251, so it comes out as a question mark.
        lines.rows = {{ReportCell::count(7), ReportCell::of_text(QStringLiteral("    L40-L45 «\"ёЁ№\"» Ω"))}};
        // Unlike the workbook, the CSV puts notes straight after the rows, without padding, and
        // one empty line between tables. Decimals keep the comma that a Russian spreadsheet
        // expects.
        QCOMPARE(report_csv({months, lines}),
                 encode_cp1251(QStringLiteral("По месяцам\r\n"
                                              "Месяц;Койко-дни;Средний\r\n"
                                              "январь 2026;28;9,3\r\n"
                                              "Итого;0;—\r\n"
                                              "\"Койко-дни; день выписки не считается\"\r\n"
                                              "\r\n"
                                              "Нечитаемые записи\r\n"
                                              "Строка;Текст\r\n"
                                              "7;\"    L40-L45 «\"\"ёЁ№\"\"» ?\"\r\n")));
    }

    void workbook_read_back_by_libreoffice()
    {
        const DepartmentReport report = generated_report();
        // Twelve months of 2025 and one row more. With the two checks below it makes sure that the
        // comparisons further down do not pass on empty tables.
        QVERIFY(report.by_month.rows.size() == 13);
        QVERIFY(!report.top_codes.rows.isEmpty());
        QVERIFY(!report.unreadable.rows.isEmpty());
        QTemporaryDir out;
        const QString book = out.filePath(QStringLiteral("Отчёт.xlsx"));
        QString error;
        QVERIFY2(write_report_xlsx(book, report.tables(), &error), qPrintable(error));
        // The report holds data of patients, so neither the group nor others may read the file.
        QCOMPARE(QFileInfo(book).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        // Every sheet as CSV, figures as they are shown.
        QTemporaryDir profile;
        QProcess office;
        // A profile of its own keeps this run apart from a LibreOffice already open, which would
        // otherwise take over the request. In the filter options 59 and 34 are the character codes
        // of the semicolon and the quote, the same that as_calc_csv uses.
        office.start(QStringLiteral("soffice"),
                     {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                      "--convert-to", "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true,false,false,-1",
                      "--outdir", out.path(), book});
        // Also false when soffice could not be started, so the test needs LibreOffice on the path.
        // The long limit leaves time for setting up a fresh profile.
        QVERIFY(office.waitForFinished(120000));
        QCOMPARE(office.exitCode(), 0);
        for (const ReportTable& table : report.tables()) {
            QFile sheet(out.filePath(QStringLiteral("Отчёт-%1.csv").arg(table.title)));
            QVERIFY2(sheet.open(QIODevice::ReadOnly), qPrintable(sheet.fileName()));
            // Skipping empty parts drops the piece after the last line end. The empty row before
            // the notes is kept, as it consists of separators.
            QCOMPARE(QString::fromUtf8(sheet.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                     as_calc_csv(table));
        }

        // The header row bold and nothing else; every column as wide as its texts.
        QProcess python;
        // The script's path comes in as a macro from the build. It prints one line per sheet, with
        // title, column widths and bold cells parted by "|".
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KOVIR_READ_XLSX), book});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        const QStringList sheets
            = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const std::vector<ReportTable> tables = report.tables();
        QCOMPARE(sheets.size(), qsizetype(tables.size()));
        for (std::size_t s = 0; s < tables.size(); ++s) {
            const ReportTable& table = tables[s];
            const QStringList parts = sheets.at(qsizetype(s)).split(QLatin1Char('|'));
            QCOMPARE(parts.at(0), table.title);
            QStringList header_cells;
            // Builds A1, B1, C1 and so on; one letter is enough for up to 26 columns. Equality
            // with the whole list shows that no cell outside the header is bold.
            for (qsizetype c = 0; c < table.header.size(); ++c)
                header_cells << QString(QChar(char16_t(u'A' + c))) + QStringLiteral("1");
            QCOMPARE(parts.at(2), header_cells.join(QLatin1Char(';')));
            const QStringList widths = parts.at(1).split(QLatin1Char(';'));
            QCOMPARE(widths.size(), table.header.size());
            for (qsizetype c = 0; c < table.header.size(); ++c) {
                // Header and rows count, notes do not: a long note may run on beyond its column.
                // Each row must have as many cells as the header.
                qsizetype longest = table.header.at(c).size();
                for (const QList<ReportCell>& row : table.rows)
                    longest = std::max(longest, row.at(c).text.size());
                // The width asked for stops at 100: a text of 140 characters needs a column of
                // 100, one of 30 needs 30.
                QVERIFY2(widths.at(c).toDouble() >= std::min<double>(double(longest), 100),
                         qPrintable(table.title + QLatin1Char(' ') + widths.at(c)));
            }
        }
    }

    void a_file_that_cannot_be_written_is_said_and_left_alone()
    {
        QTemporaryDir dir;
        // The folder "нет" does not exist, so the file cannot be created, whatever rights the test
        // runs with.
        const QString book = dir.filePath(QStringLiteral("нет/Отчёт.xlsx"));
        QString error;
        QVERIFY(!write_report_xlsx(book, {}, &error));
        // The message must name the file in the system's own notation and go on with a cause after
        // the colon; the wording of the cause is left open, as it depends on the system.
        QVERIFY(error.startsWith(QStringLiteral("Не удалось сохранить отчёт в файл ") + QDir::toNativeSeparators(book)
                                 + ": "));
        QVERIFY(!QFileInfo::exists(book));
        QVERIFY(!write_report_csv(book, {}, &error));
        QVERIFY(error.startsWith(QStringLiteral("Не удалось сохранить отчёт в файл ") + QDir::toNativeSeparators(book)
                                 + ": "));
    }
};

// Gives the tests a QCoreApplication but no GUI application, so they run without a display, and
// writing a report has to manage without one too.
QTEST_GUILESS_MAIN(TestReportSpreadsheet)
#include "tst_report_spreadsheet.moc"
