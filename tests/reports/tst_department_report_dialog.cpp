// The report dialog otchet driven by its controls: reading on a worker with a working "Отмена",
// the period and its presets, "Сохранить…" and "Печать".
#include "icd10/catalog.h"
#include "records/text_file.h"
#include "reports/admissions_chart.h"
#include "reports/department_report_dialog.h"
#include "reports/report_spreadsheet.h"
#include "support/pdf_reading.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovir;
using kovir::test::Sandbox;

namespace {

// Given to the dialogs built directly in the tests. Without any change to the dates they show the
// twelve months of 2026, which is why the total stands in row 12. The dialog opened from the menu
// gets no such day, so that test sets its dates itself.
const QDate kToday(2026, 3, 15);

// The dialog calls this from its worker as well. The start of a local static is safe across
// threads in C++, and initTestCase has loaded it beforehand, so the waits below do not include the
// loading.
std::shared_ptr<const icd10::Directory> directory()
{
    static const auto loaded = icd10::load_directory(QString::fromUtf16(icd10::kDirectoryResource)).directory;
    return loaded;
}

// Two patients in January, one in February, one entry that cannot be counted.
void write_journal(const Sandbox& box)
{
    // Makes "Док" as well, which the journal needs. No protocol is written, so the codes come from
    // the diagnoses alone.
    QDir().mkpath(box.data_folder() + QStringLiteral("/Док/Прот"));
    test::write_bytes(
        box.data_folder() + QStringLiteral("/Док/Журнал.txt"),
        encode_cp1251(QStringLiteral(
            "Журнал дерматологического отделения c 05.01.2026\r\n"
            "*========----=====----====----====----====----====-----======----====----====-----======*\r\n\r\n"
            "1. 05.01.2026  Иванов И.И. 05.03.71 г/р  И/б № 1 Диагноз: Чесотка\r\n"
            "Находился в отделении с 28.12.2025 по 05.01.2026\r\n"
            "2. 10.01.2026  Петров П.П. 05.03.71 г/р  И/б № 2 Диагноз: Псориаз обыкновенный\r\n"
            "Находился в отделении с 1.1.2026 по 10.1.2026\r\n"
            "3. 02.02.2026  Орлов О.О. 05.03.71 г/р  И/б № 3 Диагноз: Псориаз обыкновенный\r\n"
            "Находился в отделении с 25.01.2026 по 2.2.2026\r\n"
            "4. 03.02.2026  Котов К.К. 05.03.71 г/р  И/б № 4 Диагноз: Экзема\r\n"
            "Находился в отделении с 25.01.2026 по 30.02.2026\r\n")));
}

// A cell without an item is read as an empty string, so the list has one value for each row of the
// table.
QStringList column(const QTableWidget* table, int c)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return texts;
}

// A row past the end has no items and gives empty strings, so a table that is too short shows up
// as a failed comparison and not as a crash.
QStringList row(const QTableWidget* table, int r)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return texts;
}

// Finds a control by its object name and type at any depth. A wrong name ends the whole run
// through qFatal, so callers use the result without checking it.
template <typename T>
T* control(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Returns at once when no reading is running, otherwise lets the event loop work for up to 20
// seconds. The spy is made before is_reading() is asked, so that an end of the reading between the
// two is not lost. False means that the time ran out.
bool await_reading(DepartmentReportDialog& dialog)
{
    QSignalSpy finished(&dialog, &DepartmentReportDialog::reading_finished);
    return !dialog.is_reading() || finished.wait(20000);
}

} // namespace

class TestDepartmentReportDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(directory()); }

    // Opened from "Поиск" → "Отчёт отделения…": the tables of the current year follow the period at once.
    void from_the_menu()
    {
        Sandbox box;
        write_journal(box);
        auto window = box.main_window();
        window->show();
        // Filled while the dialog is open and compared after it has closed. A failed QVERIFY or
        // QCOMPARE inside the lambda leaves only the lambda, not the test.
        QStringList months, january, year_total, february, codes;
        QString saved_path;
        QByteArray expected_csv;
        bool opened = false;
        {
            // Has to be in place before the menu action is triggered further down, as the lambda
            // drives the dialog that the action opens and closes it at the end.
            test::ModalExpectation report("otchet", [&](QWidget* w) {
                opened = true;
                auto* dialog = qobject_cast<DepartmentReportDialog*>(w);
                QVERIFY(dialog);
                // The tables are empty until the worker is done, so nothing is read from them
                // before this.
                QVERIFY(await_reading(*dialog));
                auto* from = control<QDateEdit>(dialog, "DateFrom");
                auto* to = control<QDateEdit>(dialog, "DateTo");
                from->setDate(QDate(2026, 1, 1));
                to->setDate(QDate(2026, 12, 31));
                auto* by_month = control<QTableWidget>(dialog, "MonthTable");
                months = column(by_month, 0);
                january = row(by_month, 0);
                year_total = row(by_month, by_month->rowCount() - 1);
                // "месяц" takes the whole month of the period's start.
                from->setDate(QDate(2026, 2, 14));
                test::click(dialog, "PresetMonth");
                // 14 February leads to the end of its own month, the 28th, as 2026 is no leap
                // year.
                QCOMPARE(to->date(), QDate(2026, 2, 28));
                february = row(by_month, 0);
                QCOMPARE(control<AdmissionsChart>(dialog, "Chart")->months().size(), std::size_t(1));
                // The quarter is also found from the start of the period: February belongs to
                // January to March, so both dates move.
                test::click(dialog, "PresetQuarter");
                QCOMPARE(from->date(), QDate(2026, 1, 1));
                QCOMPARE(to->date(), QDate(2026, 3, 31));
                codes = column(control<QTableWidget>(dialog, "TopCodes"), 0);

                // "Сохранить…" as CSV.
                saved_path = box.data_folder() + QStringLiteral("/отчёт.csv");
                {
                    // A second expectation inside the first, for the file dialog that "Сохранить…"
                    // opens. Its own block ends it before the report dialog is closed.
                    test::ModalExpectation save("SaveReport", [&](QWidget* d) {
                        auto* files = qobject_cast<QFileDialog*>(d);
                        QVERIFY(files);
                        // The second filter is the CSV one; it has to be chosen, or the file could
                        // be written in another format than the one compared below.
                        files->selectNameFilter(files->nameFilters().at(1));
                        files->selectFile(saved_path);
                        // QFileDialog declares accept() protected, while QDialog has it public.
                        // The call through the base class is virtual and still runs the file
                        // dialog's own version.
                        static_cast<QDialog*>(files)->accept();
                    });
                    test::click(dialog, "Save");
                    QVERIFY(save.opened());
                }
                // Taken while the period is the one that was saved, and before "Close", since the
                // dialog is not available after the lambda.
                expected_csv = report_csv(dialog->report().tables());
                test::click(dialog, "Close");
            });
            window->findChild<QAction*>(QStringLiteral("s3"))->trigger();
            QVERIFY(report.opened());
        }
        QVERIFY(opened);
        // Twelve months and the total.
        QCOMPARE(months.size(), 13);
        QCOMPARE(months.first(), QStringLiteral("январь 2026"));
        // Admitted on 1 and 25 January, discharged on 5 and 10 January, and 20 bed-days over 2
        // discharges make 10,0. The stay that began on 28 December counts as discharged but not as
        // admitted.
        QCOMPARE(january, (QStringList{"январь 2026", "2", "2", "20", "10,0"}));
        QCOMPARE(year_total, (QStringList{"Итого", "2", "3", "21", "7,0"}));
        QCOMPARE(february, (QStringList{"февраль 2026", "0", "1", "1", "1,0"}));
        // L40.0 was discharged on 10 January and on 2 February, both within the quarter, so with 2
        // it stands before B86 with 1.
        QCOMPARE(codes, (QStringList{"L40.0", "B86"}));
        QCOMPARE(test::bytes_of(saved_path), expected_csv);
    }

    // "Отмена" stops the reading; the window answers all the while; "Прочитать заново" reads it all.
    void cancel_and_read_again()
    {
        Sandbox box;
        write_journal(box);
        TextDocument document;
        AppContext context{*box.store, box.current, document, box.data_folder()};
        // The two semaphores hold the reading at a known point: the first tells that the worker
        // has asked for the directory, the second lets it go on. Without them a journal of four
        // entries could be read before "Отмена" is pressed.
        QSemaphore directory_asked, directory_given;
        DepartmentReportDialog dialog(
            context,
            [&] {
                // Runs on the worker and waits there. On the window's thread it would hang the
                // test, because the release comes from that same thread.
                directory_asked.release();
                directory_given.acquire();
                return directory();
            },
            nullptr, kToday);
        dialog.show();
        QVERIFY(dialog.is_reading());
        QVERIFY(directory_asked.tryAcquire(1, 10000));
        auto* cancel = control<QPushButton>(&dialog, "Cancel");
        QVERIFY(cancel->isEnabled());
        QVERIFY(!control<QPushButton>(&dialog, "Save")->isEnabled());
        // Pressed while the worker is still held, so the cancel is certain to come before the
        // reading can end. Only then is the directory handed over.
        test::click(&dialog, "Cancel");
        // The button goes off at the press, not at the end of the reading, which is still waiting
        // at this moment.
        QVERIFY(!cancel->isEnabled());
        directory_given.release();
        QVERIFY(await_reading(dialog));
        QCOMPARE(control<QLabel>(&dialog, "Status")->text(),
                 QStringLiteral("Чтение журнала остановлено. Таблицы не заполнены."));
        QCOMPARE(control<QProgressBar>(&dialog, "Progress")->value(), 0);
        QVERIFY(!control<QPushButton>(&dialog, "Save")->isEnabled());
        QVERIFY(!control<QPushButton>(&dialog, "Print")->isEnabled());
        // Without discharges there is nothing to divide by, so the average is a dash and not a
        // zero.
        QCOMPARE(row(control<QTableWidget>(&dialog, "MonthTable"), 12), (QStringList{"Итого", "0", "0", "0", "—"}));

        // Released ahead of the click: the semaphore keeps the permit, and the second reading
        // passes without waiting. Each reading uses up one.
        directory_given.release();
        test::click(&dialog, "Reread");
        QVERIFY(await_reading(dialog));
        QCOMPARE(control<QLabel>(&dialog, "Status")->text(),
                 QStringLiteral("Записей в журнале: 4; не вошли в подсчёт: 1."));
        QCOMPARE(control<QProgressBar>(&dialog, "Progress")->value(), 1000);
        QCOMPARE(row(control<QTableWidget>(&dialog, "MonthTable"), 12), (QStringList{"Итого", "2", "3", "21", "7,0"}));
        QCOMPARE(
            row(control<QTableWidget>(&dialog, "Unreadable"), 0),
            (QStringList{"10", "дата выписки не читается",
                         "4. 03.02.2026  Котов К.К. 05.03.71 г/р  И/б № 4 Диагноз: Экзема / Находился в отделении с "
                         "25.01.2026 по 30.02.2026"}));

        // Stopped again, the tables keep what the full reading counted.
        test::click(&dialog, "Reread");
        // This time no permit is left over, so the worker waits for the directory until the press
        // has been made.
        test::click(&dialog, "Cancel");
        directory_given.release();
        QVERIFY(await_reading(dialog));
        QCOMPARE(control<QLabel>(&dialog, "Status")->text(),
                 QStringLiteral("Чтение журнала остановлено. В таблицах — прежнее чтение."));
        QCOMPARE(row(control<QTableWidget>(&dialog, "MonthTable"), 12), (QStringList{"Итого", "2", "3", "21", "7,0"}));
        // Saving stays possible because the earlier full reading is still shown. After the first
        // cancel there was none, and the button was off.
        QVERIFY(control<QPushButton>(&dialog, "Save")->isEnabled());
    }

    // "Печать": the system's print dialog, then the pages every way out of the documents prints; here
    // the dialog's file printer, read back by pdftotext.
    void print()
    {
        Sandbox box;
        write_journal(box);
        TextDocument document;
        AppContext context{*box.store, box.current, document, box.data_folder()};
        DepartmentReportDialog dialog(
            context, [] { return directory(); }, nullptr, kToday);
        // The dates are changed only after the reading, so the print is made from a filled report.
        QVERIFY(await_reading(dialog));
        control<QDateEdit>(&dialog, "DateFrom")->setDate(QDate(2026, 2, 1));
        control<QDateEdit>(&dialog, "DateTo")->setDate(QDate(2026, 2, 28));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("отчёт.pdf"));
        QString title;
        {
            test::ModalExpectation print("print", [&](QWidget* w) {
                auto* printing = qobject_cast<QPrintDialog*>(w);
                QVERIFY(printing);
                title = printing->windowTitle();
                // The printer list and the file name field are found by the object names they have
                // inside Qt's own print dialog. The last printer in the list is the one that
                // writes to a file.
                auto* printers = w->findChild<QComboBox*>(QStringLiteral("printers"));
                QVERIFY(printers);
                printers->setCurrentIndex(printers->count() - 1); // "Печать в файл (PDF)"
                auto* file = w->findChild<QLineEdit*>(QStringLiteral("filename"));
                QVERIFY(file);
                file->setText(pdf);
                // Calls the slot by name through the meta-object, so it does not matter whether
                // the dialog's class makes accept() public.
                QMetaObject::invokeMethod(w, "accept");
            });
            test::click(&dialog, "Print");
            QVERIFY(print.opened());
        }
        QCOMPARE(title, QStringLiteral("Печать"));
        QCOMPARE(test::pdf_page_count(pdf), 1);
        // Written with single spaces, as both sides go through simplified(): the two spaces of
        // "XII  БОЛЕЗНИ" and the indent of a block are gone by then. The rule for bed-days is
        // taken from the report itself, and the page number comes last, from the foot of the page.
        const QStringList expected = {
            "Отчёт отделения с 01.02.2026 по 28.02.2026",
            "По месяцам",
            "февраль 2026: поступило 0, выписано 1, койко-дней 1, средний койко-день 1,0",
            "Итого: поступило 0, выписано 1, койко-дней 1, средний койко-день 1,0",
            dialog.report().by_month.notes.first(),
            "По классам МКБ-10",
            "XII БОЛЕЗНИ КОЖИ И ПОДКОЖНОЙ КЛЕТЧАТКИ — 1",
            "L40-L45 ПАПУЛОСКВАМОЗНЫЕ НАРУШЕНИЯ — 1",
            "Всего — 1",
            "Считаются больные, выписанные в выбранный период.",
            "Частые шифры",
            "1. L40.0 Псориаз обыкновенный — 1",
            "Считаются больные, выписанные в выбранный период.",
            "Нечитаемые записи",
            "строка 10 (дата выписки не читается): 4. 03.02.2026 Котов К.К. 05.03.71 г/р И/б № 4 Диагноз: Экзема / "
            "Находился в отделении с 25.01.2026 по 30.02.2026",
            "Записей и строк, не вошедших в подсчёт: 1.",
            "стр. 1 из 1",
        };
        // Long paragraphs wrap where the page ends them: the words are compared in their order.
        QCOMPARE(test::pdf_text_lines(pdf).join(' ').simplified(), expected.join(' ').simplified());
    }

    // A missing journal is said, in the status line and in a message.
    void missing_journal()
    {
        // No journal is written to this sandbox, so the reading has nothing to open. It must still
        // come to an end, or await_reading would run into its limit.
        Sandbox box;
        TextDocument document;
        AppContext context{*box.store, box.current, document, box.data_folder()};
        DepartmentReportDialog dialog(
            context, [] { return directory(); }, nullptr, kToday);
        QVERIFY(await_reading(dialog));
        QCOMPARE(control<QLabel>(&dialog, "Status")->text(),
                 QStringLiteral("Журнал отсутствует: ") + QDir::toNativeSeparators(context.journal_path()));
        // Nothing was read, so there is no report to save.
        QVERIFY(!control<QPushButton>(&dialog, "Save")->isEnabled());
    }
};

// Starts a QApplication, which the widgets need, unlike the test of the report itself.
QTEST_MAIN(TestDepartmentReportDialog)
#include "tst_department_report_dialog.moc"
