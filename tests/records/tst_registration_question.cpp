/*
 * Exercises the question that holds back the patient command or the closing of the main window
 * while a named patient is unregistered. Desk supplies such a patient in a sandbox, and a handler
 * set up beforehand answers the dialog while the guarded call is still running. The tests then
 * compare the journal, the protocol folder, the current case, the end-of-program flag and the
 * reopened settings store. Together they fix what follows "Да", "Нет", the close box and a failed
 * write, on the way to the next patient and on the way out.
 */
#include "app/dates.h"
#include "app/main_window.h"
#include "records/registration_commands.h"
#include "records/registration_question.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringEncoder>
#include <QtTest>

using namespace kovir;
using kovir::test::bytes_of;
using kovir::test::click;
using kovir::test::cp1251;
using kovir::test::on_modal;
using kovir::test::Sandbox;
using kovir::test::today;

namespace {

// The question's own header: two empty lines first and the short rule.
QString question_header()
{
    return "\r\n\r\nЖурнал дерматологического отделения c " + today()
        + "\r\n========----=====----====----====----====----====-----======\r\n\r\n";
}

QString entry(qint64 n)
{
    // The name, birth date, case number, diagnosis and admission date repeat what Desk's
    // constructor sets, so a change there must be made here too. Nothing follows "по" because Desk
    // sets no end date.
    return QString::number(n) + ". " + today()
        + "  Иванов И.И. 12.03.1980 г/р  И/б № 457 Диагноз: Экзема\r\nНаходился в отделении с 01.02.24 по \r\n";
}

// Member order matters: w is initialised from sb and keeps the address of ended, so both must be
// built before it, and are destroyed after it.
struct Desk {
    Sandbox sb;
    bool ended = false;
    std::unique_ptr<MainWindow> w = sb.main_window(&ended);

    // A filled name with is_registered false is the state in which both guards ask; tests that
    // want silence change one of the two.
    Desk()
    {
        CurrentCase& c = sb.current;
        c.patient_name = "Иванов И.И.";
        c.birth_date = "12.03.1980";
        c.case_number = "457";
        c.diagnosis = "Экзема";
        c.admission_date = "01.02.24";
        c.is_registered = false;
        w->set_document_text("Текст осмотра");
        w->show();
    }
    QString journal() const { return w->context().journal_path(); }
    QStringList protocols() const { return QDir(w->context().protocol_dir()).entryList(QDir::Files); }
    // Looks in a reopened store, so the answer comes from what was saved and not from the window's
    // own state.
    bool geometry_saved() const { return sb.reopen_store()->has_key("Settings", "MainLeft"); }

    // Runs the guard of the patient command or of closing, answering the question with action;
    // true when the guard took over and asked.
    bool guard(const QString& which, std::function<void(QWidget*)> action)
    {
        bool asked = false;
        // The handler must be in place before the guard runs: the question holds up its caller
        // until it is answered, so nothing after the call could answer it.
        auto pending = on_modal("reg_cansel", [&](QWidget* q) {
            asked = true;
            action(q);
        });
        // Only the patient guard reports back. For closing this stays true and the result rests on
        // asked alone.
        bool taken_over = true;
        if (which == "patient")
            taken_over = patient_guard_takes_over(*w);
        else
            w->close();
        *pending = false;
        // A false result for "close" therefore means exactly that no question appeared; for
        // "patient" it may also mean that the guard let the command go on.
        return asked && taken_over;
    }
};

void close_box(QWidget* dialog)
{
    dialog->close();
}

} // namespace

// Every test function, and so every data row, builds its own Desk, so no journal, counter or
// window state passes from one to the next.
class TestRegistrationQuestion : public QObject {
    Q_OBJECT
private slots:
    void question_shows_the_patient()
    {
        Desk d;
        QString seen;
        QVERIFY(d.guard("patient", [&](QWidget* q) {
            // The texts are gathered while the dialog is open and compared letter for letter. They
            // also show which button is which for the other tests: Command1 is "Да", Command2 is
            // "Нет".
            seen = q->windowTitle() + "|" + q->findChild<QLabel*>("Label1")->text() + "|"
                + q->findChild<QLabel*>("Label2")->text() + "|" + q->findChild<QPushButton*>("Command1")->text() + "|"
                + q->findChild<QPushButton*>("Command2")->text();
            close_box(q);
        }));
        QCOMPARE(
            seen,
            QString("Регистрация не закончена|Не зарегестрирован больной Иванов И.И.|Закончить регистрацию?|Да|Нет"));
    }

    void guards_let_pass_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("registered");
        // Either an empty name or a set flag is enough to pass; the rows cover the three
        // combinations other than Desk's own.
        QTest::newRow("no patient") << "" << false;
        QTest::newRow("no patient, registered") << "" << true;
        QTest::newRow("registered patient") << "Иванов И.И." << true;
    }
    void guards_let_pass()
    {
        QFETCH(QString, name);
        QFETCH(bool, registered);
        Desk d;
        d.sb.current.patient_name = name;
        d.sb.current.is_registered = registered;
        QVERIFY(!patient_guard_takes_over(*d.w));
        // close_box is there only in case a question does appear: it would be dismissed and the
        // check would fail instead of the test hanging.
        QVERIFY(!d.guard("close", close_box));
        QVERIFY(!d.ended);
        // An unhindered close saves the window geometry and leaves ended false, the reverse of
        // closing through an answered question.
        QVERIFY(d.geometry_saved());
    }

    void yes_registers_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("new patient") << "patient";
        QTest::newRow("closing") << "close";
    }
    void yes_registers()
    {
        QFETCH(QString, which);
        Desk d;
        QString message;
        // Two dialogs are nested here: the click on "Да" brings up the message box, whose title
        // and text are returned joined by "|".
        QVERIFY(
            d.guard(which, [&](QWidget* q) { message = kovir::test::message_text_of([&] { click(q, "Command1"); }); }));
        QCOMPARE(message, QString("Регистрация|Больной зарегистрирован"));
        QCOMPARE(bytes_of(d.journal()), cp1251(question_header() + entry(1)));
        // Only the date has its dots replaced: 01.02.24 would give "Иванов И.И. 01_02_24.txt",
        // with the dots of the initials kept.
        QCOMPARE(d.protocols(), QStringList{"Иванов И.И. " + today().replace('.', '_') + ".txt"});
        QCOMPARE(d.sb.current.patient_name, QString());
        QCOMPARE(d.sb.reopen_store()->get_setting("Jurnal", "пациент"), QString("1"));
        const CurrentCase& c = d.sb.current;
        if (which == "patient") {
            // The patient dialog opens again for a new patient, who is not registered yet.
            QVERIFY(!c.is_registered);
            QVERIFY(!d.ended);
        } else {
            // On closing the flag stays set, while the patient path clears it for the next
            // patient; the name is emptied on both.
            QVERIFY(c.is_registered);
            QVERIFY(d.ended);
            QVERIFY(!d.geometry_saved());
        }
    }

    void no_drops_the_patient_data() { yes_registers_data(); }
    void no_drops_the_patient()
    {
        QFETCH(QString, which);
        Desk d;
        // The journal starts with an entry for this same patient, so a "Нет" that wrote anything
        // would show up as a change in the bytes.
        const QByteArray old = cp1251(question_header() + entry(1));
        QFile f(d.journal());
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        f.close();
        QVERIFY(d.guard(which, [](QWidget* q) { click(q, "Command2"); }));
        QCOMPARE(bytes_of(d.journal()), old);
        QCOMPARE(d.protocols(), QStringList());
        QCOMPARE(d.sb.current.patient_name, QString());
        // After "Нет" on closing the flag is true though nothing was written, so it cannot be read
        // as proof of a journal entry.
        QCOMPARE(d.sb.current.is_registered, which == "close");
        QCOMPARE(d.ended, which == "close");
        QVERIFY(!d.geometry_saved());
    }

    // The patient command's question, answered, opens the patient dialog without blocking the main window.
    void answered_patient_question_reopens_the_dialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Да") << "Command1";
        QTest::newRow("Нет") << "Command2";
    }
    void answered_patient_question_reopens_the_dialog()
    {
        QFETCH(QString, button);
        Desk d;
        // Any count other than zero would do: it makes a reset visible in the check below.
        d.w->complaint_clicks() = 4;
        auto pending = on_modal("reg_cansel", [&](QWidget* q) {
            // Only "Да" brings up a message. After "Нет" this handler goes unused and is switched
            // off, so that it cannot act on a later dialog.
            auto close_message = on_modal("message", [](QWidget* m) { static_cast<QDialog*>(m)->accept(); });
            click(q, qPrintable(button));
            *close_message = false;
        });
        d.w->findChild<QAction*>("prot4")->trigger();
        *pending = false;
        QWidget* patient = d.w->findChild<QWidget*>("bolnoy");
        QVERIFY(patient && patient->isVisible());
        QVERIFY(!patient->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        const CurrentCase& c = d.sb.current;
        QVERIFY(!c.is_registered);
        QCOMPARE(c.patient_name, QString());
        QCOMPARE(d.w->complaint_clicks(), qint16(4)); // not reset on this path
        // The journal did not exist before, so its presence tells the two answers apart.
        QCOMPARE(QFile::exists(d.journal()), button == "Command1");
        QVERIFY(!d.ended);
        patient->close();
    }

    // The close box answers nothing: no flag changes, nothing written; closing still goes on.
    void close_box_changes_nothing_data() { yes_registers_data(); }
    void close_box_changes_nothing()
    {
        QFETCH(QString, which);
        Desk d;
        QVERIFY(d.guard(which, close_box));
        QVERIFY(!QFile::exists(d.journal()));
        QCOMPARE(d.protocols(), QStringList());
        const CurrentCase& c = d.sb.current;
        QCOMPARE(c.patient_name, QString("Иванов И.И."));
        QVERIFY(!c.is_registered);
        QVERIFY(!d.ended);
        // Dismissing the question still lets the window close, but without ending the program
        // through ended and without saving the geometry.
        QCOMPARE(d.w->isVisible(), which == "patient");
        QVERIFY(!d.geometry_saved());
        // Dismissed, the question leaves nothing behind for the next one: answered "Нет" from the
        // patient command, it reopens the patient dialog and never ends the program.
        if (which == "patient") {
            // The guard can ask again on the same Desk because dismissal left the name filled and
            // the flag false.
            QVERIFY(d.guard("patient", [](QWidget* q) { click(q, "Command2"); }));
            QVERIFY(!d.ended);
            auto* patient = d.w->findChild<QDialog*>("bolnoy");
            QVERIFY(patient && patient->isVisible());
            patient->close();
        }
    }

    // "Да" that cannot write says so and keeps the question open with the patient entered:
    // nothing is reopened, the program does not end, the document is still there, and its
    // close box then leaves the main window open.
    void yes_that_fails_keeps_the_question_data() { yes_registers_data(); }
    void yes_that_fails_keeps_the_question()
    {
        QFETCH(QString, which);
        Desk d;
        // Without its folder the protocol cannot be written, and the registration must stop before
        // it touches the journal.
        QVERIFY(QDir(d.w->context().protocol_dir()).removeRecursively());
        QString message;
        bool still_open = false;
        QVERIFY(d.guard(which, [&](QWidget* q) {
            message = kovir::test::message_text_of([&] { click(q, "Command1"); });
            // Read after the message has gone and before close_box, the only moment that shows
            // whether the question outlived the failure.
            still_open = q->isVisible();
            close_box(q);
        }));
        QVERIFY(still_open);
        const QString protocol = QDir::toNativeSeparators(
            QDir(d.w->context().protocol_dir()).filePath("Иванов И.И. " + today().replace('.', '_') + ".txt"));
        QCOMPARE(message,
                 "Регистрация|Не удалось записать файл протокола " + protocol
                     + ". Проверьте, что папка существует и доступна для записи и что на диске есть место."
                       "\nБольной не зарегистрирован.");
        QVERIFY(!QFile::exists(d.journal()));
        const CurrentCase& c = d.sb.current;
        QCOMPARE(c.patient_name, QString("Иванов И.И."));
        QVERIFY(!c.is_registered);
        QVERIFY(!d.ended);
        QCOMPARE(d.w->get_document_text(), QString("Текст осмотра"));
        // Closing after a failed write keeps the window and its document; a later answer
        // to the patient command's question must not end the program.
        QVERIFY(d.w->isVisible());
        QVERIFY(!d.geometry_saved());
        // The first question was asked on the way out. Answering a second one from the patient
        // command proves that the earlier intention to end the program was not kept.
        if (which == "close") {
            QVERIFY(QDir().mkpath(d.w->context().protocol_dir()));
            QVERIFY(d.guard("patient", [](QWidget* q) { click(q, "Command2"); }));
            QVERIFY(!d.ended);
            auto* patient = d.w->findChild<QDialog*>("bolnoy");
            QVERIFY(patient && patient->isVisible());
            patient->close();
        }
    }

    // Two ways to the patient dialog, one document: after "Да" the next patient's first complaint
    // gets its lead-in, as after the patient command.
    void next_patient_after_yes_gets_the_lead_in()
    {
        Desk d;
        d.w->set_document_text(QString());
        d.sb.current.document_kind = DocumentKind::Epicrisis;
        d.w->open_phrase_panel();
        QListWidget* complaints = d.w->complaint_list();
        complaints->show();
        // QVERIFY inside the lambda returns from the lambda only; the test itself runs on, and the
        // text comparison at the end fails as well.
        auto pick = [&](const QString& item) {
            const QList<QListWidgetItem*> found = complaints->findItems(item, Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            complaints->setCurrentItem(found.first());
        };
        pick("зуд");
        auto pending = on_modal("reg_cansel", [&](QWidget* q) {
            auto close_message = on_modal("message", [](QWidget* m) { static_cast<QDialog*>(m)->accept(); });
            click(q, "Command1");
            *close_message = false;
        });
        d.w->findChild<QAction*>("prot4")->trigger();
        *pending = false;
        auto* patient = d.w->findChild<QDialog*>("bolnoy");
        QVERIFY(patient);
        // Only the name is filled in, which is why the expected text has ".." for the birth date
        // and nothing between "с" and "по".
        patient->findChild<QLineEdit*>("Text1")->setText("Петров П.П.");
        click(patient, "Command1");
        d.w->open_phrase_panel();
        complaints->show();
        pick("сыпь");
        // The document is carried over, not cleared: "зуд" with its lead-in, then the new
        // patient's epicrisis heading, then a second lead-in before "сыпь". Without the reset
        // after "Да", "сыпь" would follow the heading bare.
        QCOMPARE(d.w->get_document_text(),
                 "\r\nПоступил(а)с жалобами на зуд; Больной(-ая) Петров П.П. .. г/р находился(-ась) в отделении "
                 "дерматологии с  по "
                     + today() + "\r\nКл. диагноз:  \r\nПоступил(а)с жалобами на сыпь; ");
    }

    // The question runs what its caller says follows an answer, and says what happened.
    void ask_returns_what_happened_data()
    {
        QTest::addColumn<QString>("answer"); // a button, "close box", or "failing Да"
        QTest::addColumn<bool>("end_program");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("reopened");
        // The outcome travels through the table as an int, which QtTest can store and print
        // without a metatype declaration for the enum.
        const int answered = int(QuestionOutcome::Answered);
        QTest::newRow("Да, then the end") << "Command1" << true << answered << true << false;
        QTest::newRow("Нет, then the end") << "Command2" << true << answered << true << false;
        QTest::newRow("Да, then the patient") << "Command1" << false << answered << false << true;
        QTest::newRow("Нет, then the patient") << "Command2" << false << answered << false << true;
        // Both dismissal rows ask for the end of the program, so ended staying false shows that
        // the follow-up runs only after an answer that succeeded.
        QTest::newRow("close box") << "close box" << true << int(QuestionOutcome::Dismissed) << false << false;
        QTest::newRow("failing Да, close box")
            << "failing Да" << true << int(QuestionOutcome::DismissedAfterFailure) << false << false;
    }
    void ask_returns_what_happened()
    {
        QFETCH(QString, answer);
        QFETCH(bool, end_program);
        QFETCH(int, outcome);
        QFETCH(bool, ended);
        QFETCH(bool, reopened);
        Desk d;
        if (answer == "failing Да")
            QVERIFY(QDir(d.w->context().protocol_dir()).removeRecursively());
        auto pending = on_modal("reg_cansel", [&](QWidget* q) {
            auto close_message = on_modal("message", [](QWidget* m) { static_cast<QDialog*>(m)->accept(); });
            if (answer.startsWith("Command"))
                click(q, qPrintable(answer));
            else if (answer == "failing Да")
                click(q, "Command1");
            *close_message = false;
            // An answered question has already closed itself. One that was left alone or whose
            // "Да" failed is still open, and ask_registration would not return until it is closed.
            if (q->isVisible())
                close_box(q);
        });
        const QuestionOutcome got
            = ask_registration(*d.w, end_program ? AfterAnswer::EndProgram : AfterAnswer::ReopenPatient);
        *pending = false;
        QCOMPARE(int(got), outcome);
        QCOMPARE(d.ended, ended);
        auto* patient = d.w->findChild<QDialog*>("bolnoy");
        // The dialog may not exist at all when nothing was reopened, hence the null test before
        // isVisible.
        QCOMPARE(patient && patient->isVisible(), reopened);
        if (patient)
            patient->close();
    }

    // Desk's patient is unregistered, which makes both guards ask, yet this action ends the
    // program at once and registers nobody.
    void exit_never_asks()
    {
        Desk d;
        bool asked = false;
        auto pending = on_modal("", [&](QWidget*) { asked = true; });
        d.w->findChild<QAction*>("prot2")->trigger();
        *pending = false;
        QVERIFY(d.ended);
        QVERIFY(!asked);
        QVERIFY(!QFile::exists(d.journal()));
    }
};

QTEST_MAIN(TestRegistrationQuestion)
#include "tst_registration_question.moc"
