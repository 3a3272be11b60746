/*
 * Drives the dialogs that add and delete stored phrases through the real main window and checks up
 * to three places after a change: the editor's Combo1, the main window's list and the settings on
 * disk. Every test makes its own Sandbox, stores any list it needs before the window is shown,
 * then hands with_editor one function that opens the dialog and another that works in it. Results
 * are mostly copied to locals while the dialog is up and compared after it has closed. On disk a
 * list is a count i plus numbered entries: two phrases give i=2, obs (0) and obs (1).
 */
#include "app/phrase_vocabulary.h"
#include "panel_driving.h"
#include "support/test_support.h"
#include "widgets/press_label.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace kovir;
using namespace kovir::test;

// The six phrase list editors: opened from their labels and menu items, adding and deleting
// on the stored list, with the main window's list following.
class TestPhraseListEditors : public QObject {
    Q_OBJECT

    // The section as another run would read it: every key with its value.
    static QStringList on_disk(const Sandbox& sb, const QString& section)
    {
        // A second store object is opened, so a value held only in the window's store and not
        // written out would be missing here.
        auto disk = sb.reopen_store();
        QStringList out;
        QStringList keys = disk->keys(section);
        // Sorted so that callers can compare with a fixed list: "i" comes before "obs (0)", and
        // that before "obs (1)". A leftover key is listed too and fails the comparison.
        keys.sort();
        for (const QString& k : keys)
            out << k + "=" + disk->get_setting(section, k);
        return out;
    }

    // Borrowed pointers into an open dialog; use them only inside the act function given to
    // with_editor. A member is null where controls found no widget of that name and type.
    struct Editor {
        QDialog* dialog;
        QLineEdit* text1;
        QComboBox* combo1;
        QPushButton* add;
        QPushButton* remove;
    };
    static Editor controls(QWidget* w)
    {
        // The cast and findChild give null on a mismatch instead of failing, so with_editor can
        // test all five members at once.
        return {qobject_cast<QDialog*>(w), w->findChild<QLineEdit*>("Text1"), w->findChild<QComboBox*>("Combo1"),
                w->findChild<QPushButton*>("Command1"), w->findChild<QPushButton*>("Command2")};
    }

    // Opens an editor with open, runs act on it and closes it; false if it did not open or lacks
    // one of its controls.
    static bool with_editor(const QString& name, const std::function<void()>& open,
                            const std::function<void(Editor&)>& act)
    {
        // Turns true only after act has returned. A QVERIFY that fails within act leaves act
        // alone, so the result is still true; Qt Test has recorded the failure by then.
        bool acted = false;
        // The handler has to be in place before open() runs: a modal dialog holds that call in its
        // own event loop until it is closed, so nothing placed after it could reach the controls.
        on_modal(name, [&](QWidget* w) {
            Editor e = controls(w);
            if (!(e.dialog && e.text1 && e.combo1 && e.add && e.remove)) {
                qWarning("%s lacks one of Text1, Combo1, Command1, Command2", qPrintable(name));
                return;
            }
            act(e);
            acted = true;
        });
        open();
        return acted;
    }

    // Replaces the text by key presses, as a user would, so the field sends textEdited, which
    // setText() does not. With an empty text the Delete key alone does the work.
    static void set_text(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        type_text(edit, text);
    }

private slots:
    // Each row names one way into an editor. A label must first be brought up by the command in
    // shown_by; menu items need no such step and leave it empty. vipis_add has a label row only,
    // the other five editors have both.
    void each_editor_opens_from_its_label_and_menu_item_data()
    {
        QTest::addColumn<QString>("shown_by"); // the command that shows the label, if any
        QTest::addColumn<QString>("opener"); // a "+" label or a menu item
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // Captions are compared character for character: the two obs_add rows have two spaces
        // before the last word, the other rows one.
        QTest::newRow("Label1") << "prot9"
                                << "Label1"
                                << "obs_add"
                                << "Добавить-удалить  обследования";
        QTest::newRow("bd4") << ""
                             << "bd4"
                             << "obs_add"
                             << "Добавить-удалить  обследования";
        QTest::newRow("Label2") << "prot5"
                                << "Label2"
                                << "galob_add"
                                << "Добавить-удалить жалобы";
        QTest::newRow("bd5") << ""
                             << "bd5"
                             << "galob_add"
                             << "Добавить-удалить жалобы";
        QTest::newRow("Label3") << "prot10"
                                << "Label3"
                                << "nasnach_add"
                                << "Добавить-удалить назначения";
        QTest::newRow("bd3") << ""
                             << "bd3"
                             << "nasnach_add"
                             << "Добавить-удалить назначения";
        QTest::newRow("Label4") << "prot11"
                                << "Label4"
                                << "vipis_add"
                                << "Добавить-удалить выписан";
        QTest::newRow("Label5") << "prot13"
                                << "Label5"
                                << "rec_add"
                                << "Добавить-удалить рекомендации";
        QTest::newRow("bd1") << ""
                             << "bd1"
                             << "rec_add"
                             << "Добавить-удалить рекомендации";
        QTest::newRow("Label6") << "prot14"
                                << "Label6"
                                << "sacluch_add"
                                << "Добавить-удалить заключения";
        QTest::newRow("bd2") << ""
                             << "bd2"
                             << "sacluch_add"
                             << "Добавить-удалить заключения";
    }
    void each_editor_opens_from_its_label_and_menu_item()
    {
        QFETCH(QString, shown_by);
        QFETCH(QString, opener);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        Sandbox sb;
        auto w = shown_window(sb);
        if (!shown_by.isEmpty())
            trigger_menu(w.get(), shown_by);
        // Filled in while the dialog is open and checked after it closes, because a QVERIFY inside
        // a lambda returns from that lambda only and the test would run on.
        QString title;
        Qt::WindowFlags flags;
        bool fixed = false, modal = false, complete = false;
        QString buttons;
        const bool opened = with_editor(
            name,
            [&] {
                // One column serves both kinds of opener: a name that finds a PressLabel is
                // clicked, and one that finds none goes to the menu.
                if (auto* label = w->findChild<PressLabel*>(opener)) {
                    QVERIFY(label->isVisible());
                    QTest::mouseClick(label, Qt::LeftButton);
                } else {
                    trigger_menu(w.get(), opener);
                }
            },
            [&](Editor& e) {
                // Holds whether Combo1 is editable; that the controls exist was settled by
                // with_editor before this runs.
                complete = e.combo1->isEditable();
                title = e.dialog->windowTitle();
                flags = e.dialog->windowFlags();
                // Equal minimum and maximum sizes keep a Qt window from being resized.
                fixed = e.dialog->minimumSize() == e.dialog->maximumSize();
                modal = e.dialog->isModal();
                buttons = e.add->text() + "|" + e.remove->text();
            });
        QVERIFY(opened);
        QVERIFY(complete);
        QCOMPARE(title, caption);
        QVERIFY(modal);
        QVERIFY(fixed);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(buttons, QString("Добавить|Удалить"));
    }

    // Adds to an empty section through the menu, with the examinations panel not yet opened. The
    // phrase must reach Combo1, the store and the main list, where it comes after the built-in
    // ones, and Text1 must end up empty.
    void add_to_an_empty_list_before_the_panel_was_used()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        QStringList combo_after;
        QString text_after;
        QVERIFY(with_editor(
            "obs_add", [&] { trigger_menu(w.get(), "bd4"); },
            [&](Editor& e) {
                QTest::mouseClick(e.add, Qt::LeftButton); // empty Text1: nothing
                QCOMPARE(e.combo1->count(), 0);
                type_text(e.text1, "Дерматоскопия");
                QTest::mouseClick(e.add, Qt::LeftButton);
                combo_after = items(e.combo1);
                text_after = e.text1->text();
            }));
        QCOMPARE(combo_after, QStringList{"Дерматоскопия"});
        QCOMPARE(text_after, QString());
        // The first phrase gets index 0, while i holds the count and so is 1.
        QCOMPARE(on_disk(sb, "db"), QStringList({"i=1", "obs (0)=Дерматоскопия"}));
        QCOMPARE(items(w->examination_list()), builtin_examinations() + QStringList{"Дерматоскопия"});

        trigger_menu(w.get(), "prot9"); // the stored list joins once, not twice
        QCOMPARE(items(w->examination_list()), builtin_examinations() + QStringList{"Дерматоскопия"});
    }

    // Deletes index 1 of three and checks that the gap closes: третье moves from obs (2) to obs
    // (1), i goes from 3 to 2, and no obs (2) is left behind.
    void delete_the_middle_of_three()
    {
        Sandbox sb;
        store_list(sb, "db2", {"первое", "второе", "третье"});
        auto w = shown_window(sb);
        trigger_menu(w.get(), "prot10");
        QCOMPARE(items(w->shared_list()), QStringList({"первое", "второе", "третье"}));
        click_item(w->shared_list(), "второе"); // selected in the main list when it goes
        QStringList combo_after;
        // Starts at 0 so that the -1 expected below has to come from the dialog.
        int picked_after = 0;
        QString picked_text;
        QVERIFY(with_editor(
            "nasnach_add", [&] { QTest::mouseClick(w->plus_label(3), Qt::LeftButton); },
            [&](Editor& e) {
                QCOMPARE(items(e.combo1), QStringList({"первое", "второе", "третье"}));
                // Matching text is not enough: no entry of Combo1 is picked yet, so all three
                // stay.
                type_text(e.text1, "второе");
                QTest::mouseClick(e.remove, Qt::LeftButton); // nothing picked yet: nothing goes
                QCOMPARE(e.combo1->count(), 3);
                // Emptied so that the text read after the pick can only have come from the pick.
                e.text1->clear();
                pick_in_combo(e.combo1, 1);
                picked_text = e.text1->text();
                QTest::mouseClick(e.remove, Qt::LeftButton);
                combo_after = items(e.combo1);
                picked_after = e.combo1->currentIndex();
            }));
        QCOMPARE(picked_text, QString("второе"));
        QCOMPARE(combo_after, QStringList({"первое", "третье"}));
        QCOMPARE(picked_after, -1);
        QCOMPARE(on_disk(sb, "db2"), QStringList({"i=2", "obs (0)=первое", "obs (1)=третье"}));
        QCOMPARE(items(w->shared_list()), QStringList({"первое", "третье"}));
        QCOMPARE(w->get_document_text(), QString("\r\nНазначения: второе; ")); // its neighbour was not picked
    }

    // The editor works on db2 while the shared list shows the phrases of db4. Both buttons still
    // change that list: the add puts назначение after рекомендация, the delete takes it away
    // again. The stored sections stay apart, so db4 keeps its one phrase.
    void shared_list_follows_both_buttons_whatever_it_shows()
    {
        Sandbox sb;
        store_list(sb, "db4", {"рекомендация"});
        auto w = shown_window(sb);
        trigger_menu(w.get(), "prot13");
        QStringList after_add;
        QVERIFY(with_editor(
            "nasnach_add", [&] { trigger_menu(w.get(), "bd3"); },
            [&](Editor& e) {
                type_text(e.text1, "назначение");
                QTest::mouseClick(e.add, Qt::LeftButton);
                after_add = items(w->shared_list());
                pick_in_combo(e.combo1, 0);
                QTest::mouseClick(e.remove, Qt::LeftButton);
            }));
        QCOMPARE(after_add, QStringList({"рекомендация", "назначение"}));
        QCOMPARE(items(w->shared_list()), QStringList{"рекомендация"});
        // With its last phrase deleted the section keeps the key i, now 0, and no obs key.
        QCOMPARE(on_disk(sb, "db2"), QStringList{"i=0"});
        QCOMPARE(on_disk(sb, "db4"), QStringList({"i=1", "obs (0)=рекомендация"}));
    }

    // The main list holds зуд twice, as a built-in complaint and as stored entry 1. Deleting the
    // stored one removes both, since they are matched by text; on disk only entry 1 goes.
    void deleting_a_stored_complaint_equal_to_a_builtin_one()
    {
        Sandbox sb;
        store_list(sb, "db1", {"шелушение", "зуд"});
        auto w = shown_window(sb);
        QCOMPARE(items(w->complaint_list()), builtin_complaints() + QStringList({"шелушение", "зуд"}));
        QVERIFY(with_editor(
            "galob_add", [&] { trigger_menu(w.get(), "bd5"); },
            [&](Editor& e) {
                pick_in_combo(e.combo1, 1);
                QTest::mouseClick(e.remove, Qt::LeftButton);
            }));
        // The scan takes the built-in item and the stored copy further down alike.
        QStringList expected = builtin_complaints();
        expected.removeAll("зуд");
        QCOMPARE(items(w->complaint_list()), expected + QStringList{"шелушение"});
        QCOMPARE(on_disk(sb, "db1"), QStringList({"i=1", "obs (0)=шелушение"}));
    }

    // The main list ends in шелушение twice, and deleting entry 1 leaves one of them, whereas the
    // separated copies in the test above both go. That matches a forward scan that, after a
    // removal, steps past the item which has moved up into the freed place.
    void of_two_adjacent_copies_only_the_first_goes()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        QVERIFY(with_editor(
            "galob_add", [&] { trigger_menu(w.get(), "bd5"); },
            [&](Editor& e) {
                type_text(e.text1, "шелушение");
                QTest::mouseClick(e.add, Qt::LeftButton);
                // Relies on the first add having emptied Text1; otherwise this phrase would be
                // typed on to the one before.
                type_text(e.text1, "шелушение");
                QTest::mouseClick(e.add, Qt::LeftButton);
                pick_in_combo(e.combo1, 1);
                QTest::mouseClick(e.remove, Qt::LeftButton);
            }));
        QCOMPARE(items(w->complaint_list()), builtin_complaints() + QStringList{"шелушение"});
        QCOMPARE(on_disk(sb, "db1"), QStringList({"i=1", "obs (0)=шелушение"}));
    }

    // Picks третье at index 2, then changes Text1 to первое. The delete goes by the pick, so
    // третье is lost and первое stays.
    void the_picked_entry_goes_not_the_edited_text()
    {
        Sandbox sb;
        store_list(sb, "db5", {"первое", "второе", "третье"});
        auto w = shown_window(sb);
        trigger_menu(w.get(), "prot14");
        QStringList combo_after;
        QVERIFY(with_editor(
            "sacluch_add", [&] { trigger_menu(w.get(), "bd2"); },
            [&](Editor& e) {
                pick_in_combo(e.combo1, 2);
                set_text(e.text1, "первое");
                QTest::mouseClick(e.remove, Qt::LeftButton);
                combo_after = items(e.combo1);
            }));
        QCOMPARE(combo_after, QStringList({"первое", "второе"}));
        QCOMPARE(items(w->shared_list()), QStringList({"первое", "второе"}));
        QCOMPARE(on_disk(sb, "db5"), QStringList({"i=2", "obs (0)=первое", "obs (1)=второе"}));
    }

    // "Удалить" needs a picked entry and a Text1 that is not empty: an emptied Text1 deletes nothing,
    // in the store, in Combo1 or in the main window's list.
    void delete_needs_a_non_empty_text1()
    {
        Sandbox sb;
        store_list(sb, "db2", {"мазь", "таблетки"});
        auto w = shown_window(sb);
        trigger_menu(w.get(), "prot10");
        QStringList combo_after;
        QVERIFY(with_editor(
            "nasnach_add", [&] { trigger_menu(w.get(), "bd3"); },
            [&](Editor& e) {
                pick_in_combo(e.combo1, 0);
                QCOMPARE(e.text1->text(), QString("мазь"));
                // A pick outlives an edit of Text1, as the test above shows, so here it is the
                // empty text that stops the delete.
                set_text(e.text1, QString());
                QTest::mouseClick(e.remove, Qt::LeftButton);
                combo_after = items(e.combo1);
            }));
        QCOMPARE(combo_after, QStringList({"мазь", "таблетки"}));
        QCOMPARE(items(w->shared_list()), QStringList({"мазь", "таблетки"}));
        QCOMPARE(on_disk(sb, "db2"), QStringList({"i=2", "obs (0)=мазь", "obs (1)=таблетки"}));
    }

    // Qt makes the first item added to an empty combo box its current one; "Удалить" must not take
    // that for the doctor's pick.
    void delete_after_a_first_add_deletes_nothing()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        // Set to 0, the index Qt itself would make current, so the -1 below proves that the editor
        // cleared it.
        int current_after_add = 0;
        QVERIFY(with_editor(
            "galob_add", [&] { trigger_menu(w.get(), "bd5"); },
            [&](Editor& e) {
                set_text(e.text1, "ломота");
                QTest::mouseClick(e.add, Qt::LeftButton);
                current_after_add = e.combo1->currentIndex();
                // Text1 must not be empty here, or the delete would be refused for that reason and
                // the missing pick would go untested.
                set_text(e.text1, "другой текст");
                QTest::mouseClick(e.remove, Qt::LeftButton);
            }));
        QCOMPARE(current_after_add, -1);
        QCOMPARE(on_disk(sb, "db1"), QStringList({"i=1", "obs (0)=ломота"}));
        QCOMPARE(items(w->complaint_list()).last(), QString("ломота"));
    }

    // A failed write brings up a message, yet the new phrase is not taken back from Combo1 or from
    // the main list.
    void unwritable_store_is_reported()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        // A folder where the store's file should be: every write fails.
        QFile::remove(sb.ini_path());
        // mkdir fails while a file of that name exists, hence the removal first. The window is
        // already made, so it has started on a usable store.
        QVERIFY(QDir().mkdir(sb.ini_path()));
        QString message;
        QStringList combo_after;
        QVERIFY(with_editor(
            "rec_add", [&] { trigger_menu(w.get(), "bd1"); },
            [&](Editor& e) {
                type_text(e.text1, "рекомендация");
                // Set up before the click, since the message is modal and holds the click until it
                // closes. Reading the text as a property needs no cast to the box's type.
                on_modal("message",
                         [&](QWidget* box) { message = box->windowTitle() + "|" + box->property("text").toString(); });
                QTest::mouseClick(e.add, Qt::LeftButton);
                combo_after = items(e.combo1);
            }));
        QCOMPARE(message, "Добавить-удалить рекомендации|" + store_write_error_text(*sb.store));
        QCOMPARE(combo_after, QStringList{"рекомендация"});
        QCOMPARE(items(w->shared_list()), QStringList{"рекомендация"});
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include follows because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPhraseListEditors)
#include "tst_phrase_list_editors.moc"
