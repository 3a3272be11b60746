/*
 * Exercises the dialog that edits the list of doctors and the head of department, and checks what
 * reaches the settings store and the current case. The dialog is modal, so a test first registers
 * a hook, then opens the dialog; the hook does all the clicking and copies results into local
 * variables. Comparisons come after the dialog has closed, because a failed check inside the hook
 * would leave just the hook. A cleared pending flag shows that the hook really ran. Reopening the
 * store reads back what was written to disk.
 */
#include "support/test_support.h"
#include "widgets/press_label.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace kovir;
using kovir::test::click;
using kovir::test::on_modal;
using kovir::test::Sandbox;
using kovir::test::today;
using kovir::test::type_text;

namespace {

// The store section that holds the count "i", the entries "Doctor(0)", "Doctor(1)" and so on, and
// the head of department as "sav".
const QString kDoctor = QStringLiteral("Doctor");

// Returns null when the dialog has no such child, and callers use the result unchecked, so a
// renamed widget crashes the test instead of failing a comparison.
QLineEdit* edit(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLineEdit*>(name);
}

QStringList items(QWidget* dialog)
{
    auto* combo = dialog->findChild<QComboBox*>("Combo1");
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// Picks the list's entry n with the keyboard, as the doctor would.
void pick(QWidget* dialog, int n)
{
    auto* combo = dialog->findChild<QComboBox*>("Combo1");
    combo->setFocus();
    // Starting from no selection, n + 1 presses of Down end on entry n: for n = 1 the index goes
    // -1, 0, 1. Real key presses are used because setCurrentIndex() does not emit the combo box's
    // activated signal. With n past the end, the selection would stop at the last entry.
    combo->setCurrentIndex(-1);
    for (int i = 0; i <= n; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// The dialog empties Text2 after an add, as the first test checks, so calls can follow one another
// directly.
void add_doctor(QWidget* dialog, const QString& name)
{
    type_text(edit(dialog, "Text2"), name);
    click(dialog, "Command2");
}

// Does not return until the dialog is closed, so the hook has to be registered before this call.
void open_doctor_dialog(MainWindow& w)
{
    w.findChild<QAction*>("prot3")->trigger();
}

} // namespace

class TestDoctorDialog : public QObject {
    Q_OBJECT

private slots:
    void add_three_delete_the_middle_one()
    {
        Sandbox sb;
        auto w = sb.main_window();
        // Values expected to end up empty or false start as "x" or true, so a hook that did not
        // run cannot pass for a correct result.
        QStringList first_items{"x"}, after_add, after_delete;
        QString head_at_start{"x"}, text2_after_add{"x"}, picked, text2_after_delete{"x"};
        bool sav_during_delete = true;
        QStringList disk_keys_during_delete;
        auto pending = on_modal("vrach", [&](QWidget* d) {
            first_items = items(d);
            head_at_start = edit(d, "Text3")->text();
            add_doctor(d, "Иванов И. И.");
            text2_after_add = edit(d, "Text2")->text();
            add_doctor(d, "Петров П. П.");
            add_doctor(d, "Сидоров С. С.");
            after_add = items(d);
            // Changes the head of department without leaving the dialog. The new name must not
            // reach the store until the dialog closes.
            edit(d, "Text3")->setText("Орлова О. О.");
            // Picks index 1 of three. After the delete "Сидоров" moves from "Doctor(2)" to
            // "Doctor(1)" and the count drops from 3 to 2, so the numbering stays without gaps.
            pick(d, 1);
            picked = edit(d, "Text2")->text();
            click(d, "Command3");
            after_delete = items(d);
            text2_after_delete = edit(d, "Text2")->text();
            // Looks at the store in memory and, through a second store object, at the disk, while
            // the dialog is still open: both have to lack "sav" at this moment.
            sav_during_delete = sb.store->has_key(kDoctor, "sav");
            auto disk = sb.reopen_store();
            disk_keys_during_delete = disk->keys(kDoctor);
            click(d, "Command4");
        });
        open_doctor_dialog(*w);
        QVERIFY(!*pending);

        QCOMPARE(first_items, QStringList());
        QCOMPARE(head_at_start, QString());
        QCOMPARE(text2_after_add, QString());
        QCOMPARE(after_add, QStringList({"Иванов И. И.", "Петров П. П.", "Сидоров С. С."}));
        QCOMPARE(picked, QString("Петров П. П."));
        QCOMPARE(after_delete, QStringList({"Иванов И. И.", "Сидоров С. С."}));
        QCOMPARE(text2_after_delete, QString());
        // Until the dialog closes, the deleted section has no "sav", in memory and on disk.
        QVERIFY(!sav_during_delete);
        // Sorted so that the comparison does not depend on the order in which the store returns
        // its keys.
        disk_keys_during_delete.sort();
        QCOMPARE(disk_keys_during_delete, QStringList({"Doctor(0)", "Doctor(1)", "i"}));

        auto disk = sb.reopen_store();
        QCOMPARE(disk->get_setting(kDoctor, "i"), QString("2"));
        QCOMPARE(disk->get_setting(kDoctor, "Doctor(0)"), QString("Иванов И. И."));
        QCOMPARE(disk->get_setting(kDoctor, "Doctor(1)"), QString("Сидоров С. С."));
        // The last slot must be gone, not just lie beyond the count.
        QVERIFY(!disk->has_key(kDoctor, "Doctor(2)"));
        QCOMPARE(disk->get_setting(kDoctor, "sav"), QString("Орлова О. О."));
        QCOMPARE(sb.current.head_of_department, QString("Орлова О. О."));
        // Closing with Command4 stores the head of department but does not choose an attending
        // doctor, although one was picked.
        QCOMPARE(sb.current.attending_doctor, QString());
    }

    // Deleting takes both a picked entry and text in Text2. The hook breaks one condition at a
    // time: first a typed name without a pick, then a pick whose name is cleared. The count must
    // still be 2 at the end, which also covers the refused empty add.
    void delete_needs_a_pick_and_a_name()
    {
        Sandbox sb;
        // The store is filled before the window and dialog exist, with a count that agrees with
        // the number of entries.
        sb.store->save_setting(kDoctor, "i", "2");
        sb.store->save_setting(kDoctor, "Doctor(0)", "Иванов");
        sb.store->save_setting(kDoctor, "Doctor(1)", "Петров");
        auto w = sb.main_window();
        QStringList without_pick, without_name;
        auto pending = on_modal("vrach", [&](QWidget* d) {
            type_text(edit(d, "Text2"), "Петров");
            click(d, "Command3");
            without_pick = items(d);
            pick(d, 0);
            edit(d, "Text2")->clear();
            click(d, "Command3");
            without_name = items(d);
            click(d, "Command2"); // an empty name is never added
        });
        open_doctor_dialog(*w);
        QVERIFY(!*pending);
        QCOMPARE(without_pick, QStringList({"Иванов", "Петров"}));
        QCOMPARE(without_name, QStringList({"Иванов", "Петров"}));
        QCOMPARE(sb.reopen_store()->get_setting(kDoctor, "i"), QString("2"));
    }

    // The first doctor added to an empty list is not picked, so "Удалить" right after deletes nothing.
    void delete_after_a_first_add_deletes_nothing()
    {
        Sandbox sb;
        auto w = sb.main_window();
        int current_after_add = 0;
        QStringList after_delete;
        auto pending = on_modal("vrach", [&](QWidget* d) {
            add_doctor(d, "Иванов");
            // QComboBox makes the first item inserted into an empty list current by itself, so the
            // index stays at -1 only if the dialog takes care of it.
            current_after_add = d->findChild<QComboBox*>("Combo1")->currentIndex();
            // Fills Text2, so the missing pick is the one thing left that can stop the delete.
            type_text(edit(d, "Text2"), "Петров");
            click(d, "Command3");
            after_delete = items(d);
        });
        open_doctor_dialog(*w);
        QVERIFY(!*pending);
        QCOMPARE(current_after_add, -1);
        QCOMPARE(after_delete, QStringList{"Иванов"});
        auto disk = sb.reopen_store();
        QCOMPARE(disk->get_setting(kDoctor, "i"), QString("1"));
        QCOMPARE(disk->get_setting(kDoctor, "Doctor(0)"), QString("Иванов"));
    }

    void every_way_out_saves_the_head_only_enter_sets_the_doctor_data()
    {
        // A row's way is either the object name of a button or one of the words "close" and
        // "escape", which the test handles separately.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("attending");
        QTest::newRow("Ввести") << "Command1"
                                << "Петров";
        QTest::newRow("Закрыть") << "Command4"
                                 << "прежний";
        QTest::newRow("close box") << "close"
                                   << "прежний";
        QTest::newRow("Esc") << "escape"
                             << "прежний";
    }

    void every_way_out_saves_the_head_only_enter_sets_the_doctor()
    {
        QFETCH(QString, way);
        QFETCH(QString, attending);
        Sandbox sb;
        sb.store->save_setting(kDoctor, "i", "2");
        sb.store->save_setting(kDoctor, "Doctor(0)", "Иванов");
        sb.store->save_setting(kDoctor, "Doctor(1)", "Петров");
        // The stored head differs from the one in memory, so the box shows which of them wins:
        // "Старая" from the store is expected.
        sb.store->save_setting(kDoctor, "sav", "Старая");
        sb.current.attending_doctor = "прежний";
        sb.current.head_of_department = "из памяти";
        auto w = sb.main_window();
        QString head_shown;
        auto pending = on_modal("vrach", [&](QWidget* d) {
            head_shown = edit(d, "Text3")->text();
            pick(d, 1);
            edit(d, "Text3")->setText("Новая");
            // The close box and Esc go around the buttons, so saving the head cannot hang on a
            // button handler alone.
            if (way == "close")
                d->close();
            else if (way == "escape")
                QTest::keyClick(d, Qt::Key_Escape);
            else
                click(d, qPrintable(way));
        });
        // Uses the toolbar route, while the other tests open the dialog from the menu.
        w->dispatch_toolbar_key("vrach");
        QVERIFY(!*pending);
        QCOMPARE(head_shown, QString("Старая"));
        // Command1 replaces "прежний" by the picked "Петров"; the other three ways leave it. The
        // head becomes "Новая" in all four.
        QCOMPARE(sb.current.attending_doctor, attending);
        QCOMPARE(sb.current.head_of_department, QString("Новая"));
        QCOMPARE(sb.reopen_store()->get_setting(kDoctor, "sav"), QString("Новая"));
    }

    void head_defaults_to_the_case_when_nothing_is_stored()
    {
        Sandbox sb;
        // With no "sav" stored, the box falls back to the name in the current case.
        sb.current.head_of_department = "Орлова";
        auto w = sb.main_window();
        QString shown;
        auto pending = on_modal("vrach", [&](QWidget* d) { shown = edit(d, "Text3")->text(); });
        open_doctor_dialog(*w);
        QVERIFY(!*pending);
        QCOMPARE(shown, QString("Орлова"));
    }

    void help_shows_the_doctor_page()
    {
        Sandbox sb;
        auto w = sb.main_window();
        QString title;
        bool paging = true;
        auto pending = on_modal("vrach", [&](QWidget* d) {
            // The help window opens on top of the dialog, so its hook is registered inside the
            // outer one, before the click that opens it.
            auto inner = on_modal("help", [&](QWidget* help) {
                title = help->findChild<QLineEdit*>("Text2")->text();
                // True if either paging label is enabled; help opened from this dialog must have
                // both disabled.
                paging = help->findChild<PressLabel*>("Label1")->isEnabled()
                    || help->findChild<PressLabel*>("Label2")->isEnabled();
            });
            click(d, "Command5");
            *inner = false;
        });
        open_doctor_dialog(*w);
        QVERIFY(!*pending);
        QCOMPARE(title, QString("Врач-зав.отд"));
        QVERIFY(!paging);
    }

    void store_failure_is_reported()
    {
        Sandbox sb;
        // An INI path that is a folder: every sync fails, whatever the rights of the user.
        QDir(sb.data_folder()).mkdir("blocked.ini");
        // The store is replaced before the window is created, so the window is built over the one
        // that cannot write.
        sb.store = std::make_unique<SettingsStore>(QDir(sb.data_folder()).filePath("blocked.ini"));
        auto w = sb.main_window();
        QString on_add, on_close;
        QStringList shown_after_add;
        auto pending = on_modal("vrach", [&](QWidget* d) {
            // Adding and closing both write, so each must show its own message. The name still
            // appears in the list although it was not saved.
            on_add = kovir::test::message_text_of([&] { add_doctor(d, "Иванов"); });
            shown_after_add = items(d);
            on_close = kovir::test::message_text_of([&] { click(d, "Command4"); });
        });
        open_doctor_dialog(*w);
        QVERIFY(!*pending);
        const QString expected = "Врач|" + store_write_error_text(*sb.store);
        QCOMPARE(on_add, expected);
        QCOMPARE(on_close, expected);
        QCOMPARE(shown_after_add, QStringList({"Иванов"}));
    }
};

QTEST_MAIN(TestDoctorDialog)
#include "tst_doctor_dialog.moc"
