/*
 * Drives the patient dialog as a user would and checks what it leaves in the current record, the
 * document text and the journal. A test fills boxes by object name, presses "Command1" to enter or
 * "Command2" to close, and then reads the sandbox's record and the main window's document. The
 * menu and toolbar commands return only after the modal dialog has closed, so the callback that
 * acts on the dialog must be registered first. Callbacks copy what they see into locals, which are
 * compared once the dialog is gone. Later commands build their text from the same record, so some
 * tests run one to see what the dialog stored.
 */
#include "app/dates.h"
#include "records/patient_commands.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace kovir;
using kovir::test::bytes_of;
using kovir::test::click;
using kovir::test::cp1251;
using kovir::test::fill;
using kovir::test::message_text_of;
using kovir::test::on_modal;
using kovir::test::Sandbox;
using kovir::test::today;
using kovir::test::type_text;

namespace {

using Fields = QMap<QString, QString>; // objectName -> text; Combo1..3 take their edit text

// Runs the patient command from the menu and acts on the dialog; false when it never opened.
bool with_patient_dialog(MainWindow& w, const std::function<void(QWidget*)>& action)
{
    // Registered before the trigger, which does not return while the dialog is open. The flag
    // stays true until the dialog has appeared, so its opposite tells whether it opened; it is
    // then cleared in either case.
    auto pending = on_modal("bolnoy", action);
    w.findChild<QAction*>("prot4")->trigger();
    const bool opened = !*pending;
    *pending = false;
    return opened;
}

// Enters a patient with "Эпикриз" and "Ввести".
bool enter_patient(MainWindow& w, const Fields& fields)
{
    // The result says only that the dialog opened, not that the entry was accepted; callers check
    // the record or the document for that.
    return with_patient_dialog(w, [&](QWidget* d) {
        fill(d, fields);
        click(d, "Command1");
    });
}

// Types keys into a box that has the keyboard focus, as a doctor does after clicking into it.
void type_focused(QWidget* dialog, const char* name, const QString& keys)
{
    // Looked up as a plain widget, so it serves line edits and editable combo boxes alike. An
    // empty key string just moves the focus there. A failed check leaves this helper only, not the
    // calling test.
    auto* box = dialog->findChild<QWidget*>(name);
    QVERIFY2(box, name);
    // The window must be active before a box in it can get the focus, hence this order and the
    // wait.
    dialog->activateWindow();
    box->setFocus();
    QVERIFY2(QTest::qWaitFor([box] { return box->hasFocus(); }, 2000), name);
    // Real key events pass through the box's own key handling, including any completion, which
    // setText and setEditText would bypass.
    QTest::keyClicks(box, keys);
}

// Holds what the shortest epicrisis needs, with no ICD-10 code, accompanying diagnosis or
// complications. Combo3, Combo2 and Combo1 are day, month and year, giving 05.03.71. Tests
// override or add entries by object name.
Fields a_patient()
{
    return {{"Text1", "Иванова Мария Петровна"},
            {"Text6", "1234"},
            {"Combo3", "05"},
            {"Combo2", "03"},
            {"Combo1", "71"},
            {"Text3", "Псориаз вульгарный"},
            {"Text5", "01.02.2006"},
            {"Text4", "10.02.2006"}};
}

} // namespace

// Each test has its own Sandbox, and the record in it is the state shared by the dialog and the
// main window's commands. Values set on it before the dialog opens stand for an earlier patient.
class TestPatientDialog : public QObject {
    Q_OBJECT

private slots:
    void opens_with_its_defaults()
    {
        Sandbox sb;
        // Starts with a kind already set, so the test can see that it is back to None by the time
        // the dialog is open.
        sb.current.document_kind = DocumentKind::Epicrisis;
        auto w = sb.main_window();
        QString caption, frame1, frame2, text4, text9;
        QStringList years, months, days, combo_texts, empty_boxes;
        bool epicrisis = false, modal = false;
        // Starts as the opposite of what is expected, so it cannot pass by its starting value.
        bool flags_at_opening = true;
        const bool opened = with_patient_dialog(*w, [&](QWidget* d) {
            modal = d->isModal();
            flags_at_opening = sb.current.document_kind != DocumentKind::None;
            caption = d->windowTitle();
            frame1 = d->findChild<QGroupBox*>("Frame1")->title();
            frame2 = d->findChild<QGroupBox*>("Frame2")->title();
            auto items = [d](const char* name) {
                auto* c = d->findChild<QComboBox*>(name);
                QStringList l;
                for (int i = 0; i < c->count(); ++i)
                    l << c->itemText(i);
                return l;
            };
            years = items("Combo1");
            months = items("Combo2");
            days = items("Combo3");
            // The lists are filled but nothing is preselected, so an untouched birth date stays
            // empty and does not become the first entry.
            for (const char* c : {"Combo3", "Combo2", "Combo1"})
                combo_texts << d->findChild<QComboBox*>(c)->currentText();
            text4 = d->findChild<QLineEdit*>("Text4")->text();
            text9 = d->findChild<QLineEdit*>("Text9")->text();
            // Text4 and Text9 are left out because they open with today's date, and there is no
            // Text2. That leaves the 14 boxes compared below.
            for (int n : {1, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17})
                empty_boxes << d->findChild<QLineEdit*>(QString("Text%1").arg(n))->text();
            epicrisis = d->findChild<QRadioButton*>("Option1")->isChecked();
            click(d, "Command2");
        });
        QVERIFY(opened);
        QVERIFY(modal);
        QVERIFY(!flags_at_opening);
        QCOMPARE(caption, QString("Больной"));
        QCOMPARE(frame1, QString("Данные больного"));
        QCOMPARE(frame2, QString("Больничный лист"));
        QCOMPARE(years.size(), 100);
        QCOMPARE(years.first(), QString("00"));
        // Positions 9 and 10 are where the leading zero stops: "09", then "10".
        QCOMPARE(years.at(9), QString("09"));
        QCOMPARE(years.at(10), QString("10"));
        QCOMPARE(years.last(), QString("99"));
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.first(), QString("01"));
        QCOMPARE(months.last(), QString("12"));
        QCOMPARE(days.size(), 31);
        QCOMPARE(days.first(), QString("01"));
        QCOMPARE(days.last(), QString("31"));
        QCOMPARE(combo_texts, QStringList({"", "", ""}));
        const QString today = QDate::currentDate().toString("dd.MM.yyyy");
        QCOMPARE(text4, today);
        QCOMPARE(text9, today);
        QCOMPARE(empty_boxes, QStringList(14, QString()));
        QVERIFY(epicrisis);
    }

    void epicrisis_header_data()
    {
        // These entries are laid over a_patient(), so a row lists only what differs from the
        // standard patient.
        QTest::addColumn<Fields>("extra");
        QTest::addColumn<QString>("document");

        // "Было" is the text already in the document, so the expected result also shows that the
        // header is added after it and does not replace it.
        const QString line1 = "Было\r\nБольной(-ая) Иванова Мария Петровна 05.03.71 г/р находился(-ась) в отделении "
                              "дерматологии с 01.02.2006 по 10.02.2006";
        QTest::newRow("required lines only") << Fields{} << line1 + "\r\nКл. диагноз:  Псориаз вульгарный";
        // Fixes the order of the lines: code, diagnosis, accompanying diagnosis, complications.
        // The other rows show that an empty box leaves out its line with no blank one in its
        // place.
        QTest::newRow("every optional line")
            << Fields{{"Text7", "L40.0"}, {"Text17", "Гастрит"}, {"Text11", "Эритродермия"}}
            << line1
                + "\r\nМКБ-10 №  L40.0\r\nКл. диагноз:  Псориаз вульгарный\r\nСопутствующий диагноз:   Гастрит"
                  "\r\nОсложнения:   Эритродермия";
        QTest::newRow("complications alone")
            << Fields{{"Text11", "Эритродермия"}}
            << line1 + "\r\nКл. диагноз:  Псориаз вульгарный\r\nОсложнения:   Эритродермия";
        // The dots are written even when all three parts are empty, which gives ".." before "г/р".
        QTest::newRow("empty birth date")
            << Fields{{"Combo3", ""}, {"Combo2", ""}, {"Combo1", ""}}
            << "Было\r\nБольной(-ая) Иванова Мария Петровна .. г/р находился(-ась) в отделении дерматологии с "
               "01.02.2006 по 10.02.2006\r\nКл. диагноз:  Псориаз вульгарный";
    }

    void epicrisis_header()
    {
        QFETCH(Fields, extra);
        QFETCH(QString, document);
        Sandbox sb;
        auto w = sb.main_window();
        w->set_document_text("Было\r\n");
        Fields fields = a_patient();
        // Inserting a map replaces the values of keys already there, so an empty string in a row
        // clears a box that a_patient() had filled.
        fields.insert(extra);
        QVERIFY(enter_patient(*w, fields));
        QCOMPARE(w->get_document_text(), document);
        QCOMPARE(sb.current.document_kind, DocumentKind::Epicrisis);
    }

    // Two kinds of date leave the dialog. Admission and discharge are kept as text, so "1.2.06"
    // stays "1.2.06"; the sick leave dates become date values and are printed in full.
    void typed_dates_kept_as_typed_or_as_date_values()
    {
        Sandbox sb;
        auto w = sb.main_window();
        Fields fields = a_patient();
        fields["Text5"] = "1.2.06";
        fields["Text4"] = "10.2.06";
        fields["Text8"] = "123";
        // The same text as in Text5, so the two treatments can be compared directly: here it
        // becomes 1 February 2006, with the two-digit year read as 20xx.
        fields["Text10"] = "1.2.06";
        fields["Text9"] = "10.02.2006";
        fields["Text15"] = "5";
        fields["Text16"] = "14.2.2006";
        QVERIFY(enter_patient(*w, fields));
        QCOMPARE(sb.current.admission_date, QString("1.2.06"));
        QCOMPARE(sb.current.sick_leave_from, std::optional<QDate>(QDate(2006, 2, 1)));
        // Adds the sick leave line from the stored record. It prints 01.02.2006 and 14.02.2006
        // although 1.2.06 and 14.2.2006 were typed, while the header above keeps the short forms.
        w->findChild<QAction*>("prot15")->trigger();
        QCOMPARE(w->get_document_text(),
                 QString("Больной(-ая) Иванова Мария Петровна 05.03.71 г/р находился(-ась) в отделении дерматологии с "
                         "1.2.06 по 10.2.06\r\nКл. диагноз:  Псориаз вульгарный"
                         "\r\nБ/л  № 123  с 01.02.2006  по 10.02.2006  КЭК №  5 от 14.02.2006"));
    }

    // Another patient's date never lands in a new patient's documents: a date box left empty or
    // holding no valid date empties its field.
    void second_patient_takes_no_date_of_the_first()
    {
        Sandbox sb;
        auto w = sb.main_window();
        Fields first = a_patient();
        // All six boxes get the same valid date, so a value left over from the first patient is
        // easy to recognise in the checks on the second.
        for (const char* box : {"Text10", "Text9", "Text12", "Text13", "Text14", "Text16"})
            first[box] = "15.02.2006";
        first["Text8"] = "77";
        QVERIFY(enter_patient(*w, first));
        const QDate fifteenth(2006, 2, 15);
        QCOMPARE(sb.current.extend_to, std::optional<QDate>(fifteenth));
        QCOMPARE(sb.current.kek_date, std::optional<QDate>(fifteenth));
        // Registered, so the next patient command opens the dialog instead of the question.
        QCOMPARE(kovir::test::message_text_of([&] { w->findChild<QAction*>("s1")->trigger(); }),
                 QString("Регистрация|Больной зарегистрирован"));

        // Covers the ways a date box can hold no date: empty, a word, and a day that does not
        // exist, such as 31.02.2006. Text14 alone is valid and shows that good input still gets
        // through beside the bad.
        Fields second{
            {"Text1", "Петров Пётр"}, {"Text3", "Экзема"},      {"Text5", "вчера"},      {"Text4", "31.02.2006"},
            {"Text8", "78"},          {"Text10", ""},           {"Text9", ""},           {"Text12", "скоро"},
            {"Text13", ""},           {"Text14", "20.02.2006"}, {"Text16", "30.02.2006"}};
        // Empties the document so that the comparison below sees the second patient's header
        // alone.
        w->set_document_text({});
        QVERIFY(enter_patient(*w, second));
        // Admission is stored as text, but only if it is a valid date: "вчера" gives an empty
        // string, where "1.2.06" would be kept. The header then reads "с  по " with nothing in the
        // gaps.
        QCOMPARE(sb.current.admission_date, QString());
        QCOMPARE(sb.current.discharge_date, QString());
        QCOMPARE(sb.current.sick_leave_from, std::nullopt);
        QCOMPARE(sb.current.sick_leave_to, std::nullopt);
        QCOMPARE(sb.current.extend_to, std::nullopt);
        QCOMPARE(sb.current.pay_to, std::nullopt);
        QCOMPARE(sb.current.attend_date, std::optional<QDate>(QDate(2006, 2, 20)));
        QCOMPARE(sb.current.kek_date, std::nullopt);
        QCOMPARE(w->get_document_text(),
                 QString("Больной(-ая) Петров Пётр .. г/р находился(-ась) в отделении "
                         "дерматологии с  по \r\nКл. диагноз:  Экзема"));
        // Emptied again to look at the sick leave line alone. The parts whose dates are missing
        // drop out, leaving the number and the one valid date.
        w->set_document_text({});
        w->findChild<QAction*>("prot15")->trigger();
        QCOMPARE(w->get_document_text(), QString("\r\nБ/л  № 78 с явкой в поликлинику  20.02.2006 "));
    }

    // The examination replaces the old document with its opening words, while the diary leaves the
    // text untouched. The flag picks the document kind expected in the record.
    void examination_and_diary_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("examination");
        QTest::newRow("Осмотр") << "Option2"
                                << "При осмотре: " << true;
        QTest::newRow("Дневник") << "Option3"
                                 << "Старый текст\r\nвторая строка" << false;
    }

    void examination_and_diary()
    {
        QFETCH(QString, option);
        QFETCH(QString, document);
        QFETCH(bool, examination);
        Sandbox sb;
        auto w = sb.main_window();
        w->set_document_text("Старый текст\r\nвторая строка");
        QString time_caption;
        int hours = 0, minutes = 0;
        const bool opened = with_patient_dialog(*w, [&](QWidget* d) {
            fill(d, a_patient());
            // Choosing the option opens the time dialog at once, so its callback has to be ready
            // before the click. It runs nested inside the callback of the patient dialog.
            auto time = on_modal("taym", [&](QWidget* t) {
                time_caption = t->windowTitle();
                auto* h = t->findChild<QComboBox*>("Combo1");
                auto* m = t->findChild<QComboBox*>("Combo2");
                hours = h->count();
                minutes = m->count();
                // The lists start at 00, so the index equals the value: 9 and 30 give "09.30".
                h->setCurrentIndex(9);
                m->setCurrentIndex(30);
                // Closing the window is enough to keep the chosen time; no button has to be
                // pressed.
                t->close();
            });
            click(d, qPrintable(option));
            *time = false;
            // Entered only after the time dialog has closed. The patient's data must be stored for
            // both kinds, not just for the epicrisis.
            click(d, "Command1");
        });
        QVERIFY(opened);
        QCOMPARE(time_caption, QString("Время осмотра"));
        QCOMPARE(hours, 24);
        QCOMPARE(minutes, 60);
        QCOMPARE(sb.current.exam_time, QString("09.30"));
        QCOMPARE(w->get_document_text(), document);
        QCOMPARE(sb.current.document_kind, examination ? DocumentKind::Examination : DocumentKind::Diary);
        QCOMPARE(sb.current.patient_name, QString("Иванова Мария Петровна"));
    }

    void untouched_time_gives_zeros()
    {
        Sandbox sb;
        // An earlier time, to show that an untouched dialog overwrites it with "00.00" and does
        // not leave it standing.
        sb.current.exam_time = "12.45";
        auto w = sb.main_window();
        const bool opened = with_patient_dialog(*w, [&](QWidget* d) {
            auto time = on_modal("taym", [](QWidget* t) { QTest::keyClick(t, Qt::Key_Escape); });
            click(d, "Option3");
            *time = false;
            // The patient dialog is closed without entering, yet the new time stays: it is stored
            // when the time dialog closes and does not wait for "Command1".
            click(d, "Command2");
        });
        QVERIFY(opened);
        QCOMPARE(sb.current.exam_time, QString("00.00"));
    }

    // Closing drops everything typed in the boxes, but the document kind still ends as None,
    // because opening the dialog has already cleared it.
    void close_stores_nothing_and_clears_the_kind()
    {
        Sandbox sb;
        sb.current.document_kind = DocumentKind::Epicrisis;
        sb.current.patient_name = "Прежний";
        sb.current.is_registered = true; // so the registration question does not take over
        // Differs from the date typed into Text12 below, so a value stored by mistake would show.
        sb.current.extend_to = QDate(2006, 2, 1);
        auto w = sb.main_window();
        w->set_document_text("Текст");
        const bool opened = with_patient_dialog(*w, [&](QWidget* d) {
            fill(d, a_patient());
            fill(d, {{"Text12", "20.02.2006"}});
            click(d, "Command2");
        });
        QVERIFY(opened);
        QCOMPARE(sb.current.document_kind, DocumentKind::None);
        QCOMPARE(sb.current.patient_name, QString("Прежний"));
        QCOMPARE(sb.current.extend_to, std::optional<QDate>(QDate(2006, 2, 1)));
        QCOMPARE(w->get_document_text(), QString("Текст"));
    }

    void command_closes_panels_and_resets_the_complaint_count()
    {
        Sandbox sb;
        sb.current.is_registered = true;
        auto w = sb.main_window();
        // A child widget counts as visible only while its window is shown. Without this the panel
        // checks would pass whatever the command did.
        w->show();
        w->open_phrase_panel();
        w->examinations_panel()->show();
        w->starter_panel()->show();
        // complaint_clicks() returns a reference, so the test can set the counter directly.
        w->complaint_clicks() = 4;
        bool panel_open = true, frame1 = true, frame3 = true, registered = true;
        int clicks_while_open = -1;
        // Looks at the state while the dialog is open. The panels are closed and the registration
        // is cleared by then, but the count is still 4; it goes to 0 only when the dialog is left.
        auto pending = on_modal("bolnoy", [&](QWidget* d) {
            panel_open = w->phrase_panel_open() || w->phrase_panel()->isVisible();
            frame1 = w->examinations_panel()->isVisible();
            frame3 = w->starter_panel()->isVisible();
            registered = sb.current.is_registered;
            clicks_while_open = w->complaint_clicks();
            click(d, "Command2");
        });
        // The toolbar key leads to the same dialog as the menu entry the other tests use.
        w->dispatch_toolbar_key("bolnoy");
        QVERIFY(!*pending);
        QVERIFY(!panel_open);
        QVERIFY(!frame1);
        QVERIFY(!frame3);
        QVERIFY(!registered);
        QCOMPARE(clicks_while_open, 4);
        // QCOMPARE wants the same type on both sides, hence the cast.
        QCOMPARE(w->complaint_clicks(), qint16(0));
    }

    // An entered, unregistered patient: the question opens instead of the dialog, and the close box
    // of the question leaves everything as it was.
    void guard_that_takes_over_stops_the_command()
    {
        Sandbox sb;
        // A name without a registration is what makes the command ask first. The tests that set
        // is_registered do so to get past this question.
        sb.current.patient_name = "Иванов И.И.";
        auto w = sb.main_window();
        w->open_phrase_panel();
        w->complaint_clicks() = 3;
        QString asked;
        auto pending = on_modal("", [&](QWidget* d) {
            asked = d->objectName();
            d->close();
        });
        w->findChild<QAction*>("prot4")->trigger();
        *pending = false;
        QCOMPARE(asked, QString("reg_cansel"));
        QVERIFY(!sb.current.is_registered);
        QCOMPARE(sb.current.patient_name, QString("Иванов И.И."));
        // The opposite of the test above: the panel stays open and the count stays 3, so the
        // question has to come before the command closes or resets anything.
        QVERIFY(w->phrase_panel_open());
        QCOMPARE(w->complaint_clicks(), qint16(3));
    }

    // A born 1.1.71 is written so, not "10.10.71": typed numbers are never completed.
    void typed_birth_date_is_written_as_typed()
    {
        Sandbox sb;
        auto w = sb.main_window();
        // The boxes need real keyboard focus, which a hidden window cannot give.
        w->show();
        const bool opened = with_patient_dialog(*w, [&](QWidget* d) {
            d->findChild<QLineEdit*>("Text1")->setText("Петров П.П.");
            // Typed key by key, because a completing combo box would turn "1" into "10" only in
            // answer to keys. Day 1, month 1 and year 71 must give 1.1.71.
            type_focused(d, "Combo3", "1");
            type_focused(d, "Combo2", "1");
            type_focused(d, "Combo1", "71");
            d->findChild<QLineEdit*>("Text5")->setText("1.2.06");
            click(d, "Command1");
        });
        QVERIFY(opened);
        // Text4 was not touched, so the discharge date is the default of today. The diagnosis line
        // is written even though its box is empty.
        QCOMPARE(w->get_document_text(),
                 "Больной(-ая) Петров П.П. 1.1.71 г/р находился(-ась) в отделении дерматологии с "
                 "1.2.06 по "
                     + today() + "\r\nКл. диагноз:  ");
        QCOMPARE(sb.current.birth_date, QString("1.1.71"));
    }

    void typed_time_is_kept_as_typed()
    {
        Sandbox sb;
        auto w = sb.main_window();
        w->show();
        const bool opened = with_patient_dialog(*w, [&](QWidget* d) {
            kovir::test::ModalExpectation time("taym", [](QWidget* t) {
                // The boxes show "00": the doctor selects it and types over it.
                type_focused(t, "Combo1", QString());
                // Ctrl+A selects the "00" in the box, so the next key replaces it; otherwise the
                // digit would be added to the zeros.
                QTest::keyClick(t->findChild<QWidget*>("Combo1"), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(t->findChild<QWidget*>("Combo1"), "7");
                type_focused(t, "Combo2", QString());
                QTest::keyClick(t->findChild<QWidget*>("Combo2"), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(t->findChild<QWidget*>("Combo2"), "5");
                t->close();
            });
            click(d, "Option2");
            QVERIFY(time.opened());
            click(d, "Command2");
        });
        QVERIFY(opened);
        // Typed numbers get no leading zero, unlike those picked from the lists, which give
        // "09.30".
        QCOMPARE(sb.current.exam_time, QString("7.5"));
    }

    void modeless_dialog_leaves_the_main_window_free()
    {
        Sandbox sb;
        auto w = sb.main_window();
        w->show();
        w->complaint_clicks() = 2;
        // Returns while the dialog is still open, so the test can work on it directly and needs no
        // callback.
        open_patient_dialog_modeless(*w);
        // A QPointer turns null when the dialog is deleted, which lets the test wait for the
        // deletion without touching a dead object.
        QPointer<QDialog> d = w->findChild<QDialog*>("bolnoy");
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        fill(d, a_patient());
        click(d, "Command1");
        // The dialog is deleted from the event loop some time after the click, so the wait has to
        // keep handling events.
        QVERIFY(QTest::qWaitFor([&] { return d.isNull(); }, 2000));
        QCOMPARE(sb.current.patient_name, QString("Иванова Мария Петровна"));
        QCOMPARE(sb.current.document_kind, DocumentKind::Epicrisis);
        // Left like the patient command's dialog: the next patient's first complaint gets its lead-in.
        QCOMPARE(w->complaint_clicks(), qint16(0));
    }
    // Every one-line box turns the line breaks of a paste into spaces.
    void paste_keeps_each_box_on_one_line()
    {
        Sandbox sb;
        auto w = sb.main_window();
        // Holds the three kinds of line break. Each must become one space, the pair \r\n included,
        // which gives "а б в г".
        QApplication::clipboard()->setText("а\r\nб\nв\rг");
        QStringList boxes, texts;
        QVERIFY(with_patient_dialog(*w, [&](QWidget* d) {
            // The search also finds the line edits inside the combo boxes, so those are covered
            // too.
            for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
                // Text4 and Text9 open with today's date, which would otherwise mix with the
                // pasted text.
                box->clear();
                box->setFocus();
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                // The line edit within a combo box is listed under the name of the combo box that
                // holds it.
                const QWidget* named = qobject_cast<QComboBox*>(box->parentWidget()) ? box->parentWidget() : box;
                boxes << named->objectName();
                texts << box->text();
            }
        }));
        // Sorted as text, so Text10 comes before Text3. The list of names also makes a newly added
        // box fail the test until it is entered here. The texts need no sorting, as all 19 must be
        // equal.
        boxes.sort();
        QCOMPARE(
            boxes,
            QStringList({"Combo1", "Combo2", "Combo3", "Text1", "Text10", "Text11", "Text12", "Text13", "Text14",
                         "Text15", "Text16", "Text17", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"}));
        QCOMPARE(texts, QStringList(boxes.size(), "а б в г"));
    }

    // A name pasted with a line break cannot forge a second journal entry.
    void forged_name_stays_one_entry()
    {
        Sandbox sb;
        auto w = sb.main_window();
        QApplication::clipboard()->setText("Иванов И.И.\r\n999. 01.01.2000  Поддельный П.П.");
        QString shown;
        QVERIFY(with_patient_dialog(*w, [&](QWidget* d) {
            // No birth date is given, so the header and the journal both show ".." before "г/р".
            fill(d, {{"Text6", "12"}, {"Text3", "Экзема"}, {"Text5", "01.02.2006"}, {"Text4", "10.02.2006"}});
            auto* name = d->findChild<QLineEdit*>("Text1");
            name->setFocus();
            // Pasted through the keyboard shortcut, since the line break is removed on the way
            // into the box.
            QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
            shown = name->text();
            click(d, "Command1");
        }));
        // The \r\n has become one space; the two spaces before the last name were in the pasted
        // text and stay.
        const QString forged = "Иванов И.И. 999. 01.01.2000  Поддельный П.П.";
        QCOMPARE(shown, forged);
        QCOMPARE(sb.current.patient_name, forged);
        QCOMPARE(w->get_document_text(),
                 "Больной(-ая) " + forged
                     + " .. г/р находился(-ась) в отделении дерматологии с "
                       "01.02.2006 по 10.02.2006\r\nКл. диагноз:  Экзема");
        // Registering is what writes the journal, using the name from the record.
        QCOMPARE(message_text_of([&] { w->dispatch_toolbar_key("registr"); }),
                 QString("Регистрация|Больной зарегистрирован"));
        const QString today = short_date(QDate::currentDate());
        // The file is compared byte by byte, so encoding, line ends and the heading of a new
        // journal are checked as well. There must be a single entry, numbered 1, with the pasted
        // "999." inside its line and not at the start of another.
        QCOMPARE(
            bytes_of(QDir(sb.data_folder()).filePath("Док/Журнал.txt")),
            cp1251(
                "Журнал дерматологического отделения c " + today
                + "\r\n*========----=====----====----====----====----====-----======----====----====-----======*\r\n\r\n"
                + "1. " + today + "  " + forged + " .. г/р  И/б № 12 Диагноз: Экзема\r\n"
                + "Находился в отделении с 01.02.2006 по 10.02.2006\r\n"));
    }
};

QTEST_MAIN(TestPatientDialog)
#include "tst_patient_dialog.moc"
