/*
 * Drives the widgets that dialogs are built from with synthetic mouse, key and clipboard input,
 * and checks what they then show, emit or store. Two small dialog classes give the modal tests
 * something to open: one counts its closings, the other composes a text that can be lost. Tests of
 * stored lists write through a store and read the result back through a reopened one, so they see
 * what was saved and not what the widget remembers. A modal window blocks the code that opens it,
 * so its handler is set up first, records what it sees into locals, and the comparisons follow
 * once the window is gone.
 */
#include "app/panel_driving.h"
#include "store/settings_store.h"
#include "support/test_support.h"
#include "widgets/composition_box.h"
#include "widgets/date_picker.h"
#include "widgets/kept_list_editor.h"
#include "widgets/kept_list_widget.h"
#include "widgets/messages.h"
#include "widgets/modal_dialog.h"
#include "widgets/one_line.h"
#include "widgets/plain_text_box.h"
#include "widgets/simple_combo.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace kovir;
using kovir::test::click_row;
using kovir::test::give_focus;
using kovir::test::items;
using kovir::test::ModalExpectation;
using kovir::test::on_modal;
using kovir::test::Sandbox;
using kovir::test::type_text;

namespace {

// A dialog that counts its closings, the way the forms with an unload step do.
class CountingDialog : public ModalDialog {
public:
    // The counter belongs to the caller and is held by reference, so it must outlive the dialog;
    // the test reads it after exec() has returned.
    explicit CountingDialog(int& closings)
        : ModalDialog(QStringLiteral("counting"), QStringLiteral("Проба"), nullptr), closings_(closings)
    {
        QPushButton* ok = make_button("Command1", QStringLiteral("Ввести"));
        // This is the accept route out of the dialog. Esc and the close box leave by other routes,
        // and the test expects the same single on_closed() from all three.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        setLayout(button_row({ok}));
        resize(300, 120);
    }

protected:
    // Adds one per call and does not cap it, so a closing reported twice shows up as 2 in the
    // test.
    void on_closed() override { ++closings_; }

private:
    int& closings_;
};

// A dialog that composes a text of its own, as the clinical dialogs do, with a button to enter it
// and one to close without entering, and a box that is no button.
class ComposingDialog : public ModalDialog {
public:
    ComposingDialog() : ModalDialog(QStringLiteral("composing"), QStringLiteral("Анамнез"), nullptr)
    {
        text = new CompositionBox("Text1", this);
        line = new QLineEdit(this);
        line->setObjectName("Text2");
        QPushButton* enter = make_button("Command1", QStringLiteral("Ввести"));
        QPushButton* close = make_button("Command2", QStringLiteral("Закрыть"));
        // Copies the text out before accept(). The box still holds it at that moment, so the
        // unentered-text check would see a non-empty box; entering must nevertheless close without
        // a question.
        connect(enter, &QPushButton::clicked, this, [this] {
            entered = text->text();
            accept();
        });
        // Unlike accept(), reject() is expected to go through the question when the box holds a
        // text.
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text);
        layout->addWidget(line);
        layout->addLayout(button_row({enter, close}));
        // The condition is a callback, so it looks at the box as it is when called, not as it was
        // at construction. It reads Text1 alone: a text typed into Text2 does not count as
        // unentered.
        guard_unentered_text([this] { return !text->text().isEmpty(); });
    }
    CompositionBox* text;
    QLineEdit* line;
    // Stays empty unless Command1 is pressed, which is how a test tells entering from merely
    // closing.
    QString entered;
};

// Picks entry n of a kept list the way the doctor does: a click in the open list, or in the drop-down's popup.
void pick_kept(KeptListWidget& kept, int n)
{
    // open_list() is null in the drop-down shape, so the pointer itself tells which control has to
    // be driven.
    if (kept.open_list())
        click_row(kept.open_list()->list(), n);
    else
        kovir::test::pick_in_combo(kept.combo(), n);
}

// Flattens one section to sorted "key=value" lines, so a single comparison also catches keys left
// behind. With entries "a" and "b" in section "alle" the result is "alle(0)=a", "alle(1)=b",
// "alle=2".
QStringList stored_keys(SettingsStore& store, const QString& section)
{
    QStringList out;
    for (const QString& key : store.keys(section))
        out << key + QLatin1Char('=') + store.get_setting(section, key);
    // Sorting makes the result independent of the order in which the store lists its keys. "("
    // sorts before "=", so the numbered entries come ahead of the count.
    out.sort();
    return out;
}

// Types into a combo that has the keyboard focus, as a doctor does after clicking into it; without
// the focus the inline completion this guards against would never show, so that fails the test.
QString typed_into_focused(QComboBox* combo, const QString& keys)
{
    // A widget gets the keyboard focus only in an active window, so the window is shown and
    // activated before the combo asks for it.
    combo->window()->show();
    combo->window()->activateWindow();
    combo->setFocus();
    // Activation is up to the window system and may come late, so the focus is awaited for up to
    // two seconds instead of being checked once.
    if (!QTest::qWaitFor([combo] { return combo->hasFocus(); }, 2000)) {
        // qFail() records the failure but does not leave the function. The marker returned next
        // equals none of the typed keys, so the caller's comparison fails as well.
        QTest::qFail("the combo never got the keyboard focus", __FILE__, __LINE__);
        return QStringLiteral("<no focus>");
    }
    QTest::keyClicks(combo, keys);
    return combo->currentText();
}

} // namespace

// QtTest runs the private slots as tests and pairs a slot ending in _data with the one of the same
// name without it, calling the latter once per row. Widgets and stores are locals, so they are
// built anew for each row.
class TestDialogParts : public QObject {
    Q_OBJECT

private slots:
    void simple_combo_click_copies_and_typing_unpicks()
    {
        SimpleCombo combo(QStringLiteral("Combo1"));
        combo.set_entries({"ангина", "ветряная оспа", "корь"});
        combo.show();
        QCOMPARE(combo.selected_index(), -1);
        QListWidget* list = combo.list();
        // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport
        // and not to the list widget around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(combo.selected_index(), 1);
        QCOMPARE(combo.text(), QString("ветряная оспа"));
        // Typing goes on after the copied text instead of replacing it. The result is no entry of
        // the list any more, so the index falls back to -1 while the text stays.
        type_text(combo.edit(), "x");
        QCOMPARE(combo.selected_index(), -1);
        QCOMPARE(combo.text(), QString("ветряная оспаx"));

        QStringList emitted;
        // Collects each emission, so the comparison below also fails if the single click emits or
        // if the pair emits twice.
        connect(&combo, &SimpleCombo::entry_double_clicked, this, [&](const QString& e) { emitted << e; });
        // A double-click is a click followed by a second press, as the mouse sends it.
        const QPoint third = list->visualItemRect(list->item(2)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
        QCOMPARE(emitted, QStringList{"корь"});
    }

    // An entry reached with the arrow keys is the one the edit field shows and "Удалить" deletes.
    void simple_combo_arrow_keys_pick_as_clicks_do()
    {
        SimpleCombo combo(QStringLiteral("Combo1"));
        combo.set_entries({"ангина", "корь", "краснуха"});
        combo.show();
        QListWidget* list = combo.list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(combo.text(), QString("корь"));
        // Arrow keys act on the widget that has the focus, and they continue from the current row,
        // here the one clicked above.
        give_focus(list);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(combo.selected_index(), 2);
        QCOMPARE(combo.text(), QString("краснуха"));
        // Two steps up from index 2 pass through 1 and end at 0, so the edit has to follow each
        // move and not just the first.
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(combo.selected_index(), 0);
        QCOMPARE(combo.text(), QString("ангина"));
    }

    // "1" typed into the day box must stay "1", not become "10": the date written is the date typed.
    void typed_numbers_are_not_completed_data()
    {
        // The keys are chosen to tempt a completion: "0" begins the day entry "01", and "1" begins
        // "10". "05" is a whole two-digit value and must pass through as it is.
        QTest::addColumn<QString>("keys");
        QTest::newRow("day 1") << "1";
        QTest::newRow("year 7") << "7";
        QTest::newRow("0") << "0";
        QTest::newRow("two digits") << "05";
    }
    void typed_numbers_are_not_completed()
    {
        QFETCH(QString, keys);
        // The parent is declared before the picker. Locals are destroyed in reverse order, so the
        // picker detaches itself before the host deletes its remaining children; the other way
        // round it would be deleted twice.
        QWidget host;
        DatePicker picker(&host);
        QCOMPARE(items(picker.year_combo()).size(), 100);
        QCOMPARE(items(picker.day_combo()).first(), QString("01"));
        // A new picker has no day chosen although its list starts at "01", so the first entry must
        // not be taken for an answer.
        QCOMPARE(picker.day(), QString());
        QCOMPARE(typed_into_focused(picker.day_combo(), keys), keys);
        QCOMPARE(typed_into_focused(picker.year_combo(), keys), keys);
    }

    void picking_from_the_list_still_works()
    {
        QWidget host;
        // Both bounds are included: 0 to 23 gives 24 entries. Numbers below ten are padded, so
        // index 7 reads "07".
        QComboBox* hours = make_two_digit_combo(&host, "Combo1", 0, 23);
        host.show();
        hours->setCurrentIndex(7);
        QCOMPARE(hours->currentText(), QString("07"));
        QCOMPARE(items(hours).size(), 24);
    }

    void kept_list_adds_and_deletes_with_renumbering()
    {
        Sandbox sb;
        // The editor keeps this variable up to date, which is why the test can read the number of
        // entries here without asking the editor. It must live as long as the editor.
        qint16 count = 0;
        QWidget parent;
        KeptListEditor editor(*sb.store, layout::kAllergens, count, &parent);
        QVERIFY(editor.add("пыльца"));
        QVERIFY(editor.add("цитрусовые"));
        QVERIFY(editor.add("пенициллин"));
        // An empty entry is refused with false and takes no number, so the count stays at three.
        QVERIFY(!editor.add(QString()));
        QCOMPARE(count, qint16(3));
        // Removing index 1 takes "цитрусовые" out, and "пенициллин" moves from index 2 to 1. Index
        // 5 is then past the two entries left and is refused.
        QVERIFY(editor.remove(1));
        QVERIFY(!editor.remove(5));
        QCOMPARE(editor.entries(), QStringList({"пыльца", "пенициллин"}));
        // The reopened store must hold two numbered entries and the count. A leftover "alle(2)"
        // would appear as a fourth line and fail the comparison.
        QCOMPARE(stored_keys(*sb.reopen_store(), "alle"),
                 QStringList({"alle(0)=пыльца", "alle(1)=пенициллин", "alle=2"}));
    }

    // The one kept-list widget in both its shapes: add takes the edit text, never an empty one;
    // delete needs a picked entry and a non-empty edit field, and deletes the picked entry.
    void kept_list_widget_guards_its_buttons_data()
    {
        QTest::addColumn<KeptListWidget::Shape>("shape");
        QTest::newRow("drop-down") << KeptListWidget::Shape::DropDown;
        QTest::newRow("open list") << KeptListWidget::Shape::OpenList;
    }
    void kept_list_widget_guards_its_buttons()
    {
        QFETCH(KeptListWidget::Shape, shape);
        Sandbox sb;
        qint16 count = 0;
        // Declared before the kept-list widget for the sake of destruction order: the child is a
        // local too and has to go before its parent.
        QWidget dialog;
        KeptListWidget kept(*sb.store, layout::kOperations, count, shape, {"Text1", "Combo4", "Command4", "Command3"},
                            QStringLiteral("Ввести"), &dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(&kept);
        QStringList added, deleted;
        connect(&kept, &KeptListWidget::added, this, [&](const QString& e) { added << e; });
        connect(&kept, &KeptListWidget::deleted, this, [&](const QString& e) { deleted << e; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(kept.add_button()->text(), QString("Ввести"));
        QCOMPARE(kept.delete_button()->text(), QString("Удалить"));
        QLineEdit* edit = kept.edit();

        // The edit is still empty here, so the click must add nothing and leave the count at zero.
        QTest::mouseClick(kept.add_button(), Qt::LeftButton);
        QCOMPARE(count, qint16(0));
        // A successful add clears the edit. The second entry relies on that, since typing
        // continues whatever text is already there.
        for (const QString& entry : {QStringLiteral("аппендэктомия"), QStringLiteral("грыжа")}) {
            type_text(edit, entry);
            QTest::mouseClick(kept.add_button(), Qt::LeftButton);
            QCOMPARE(edit->text(), QString());
        }
        QCOMPARE(added, QStringList({"аппендэктомия", "грыжа"}));

        // The typed text equals a stored entry to the letter, yet deleting goes by what is picked
        // and not by a matching text.
        type_text(edit, "аппендэктомия"); // typed, not picked
        QTest::mouseClick(kept.delete_button(), Qt::LeftButton);
        pick_kept(kept, 0);
        QCOMPARE(edit->text(), QString("аппендэктомия"));
        edit->clear(); // picked, but the field emptied
        QTest::mouseClick(kept.delete_button(), Qt::LeftButton);
        // Covers both refused clicks at once: no signal came, and the store still holds the two
        // entries with their numbers.
        QCOMPARE(deleted, QStringList());
        QCOMPARE(stored_keys(*sb.reopen_store(), "oper"),
                 QStringList({"oper(0)=аппендэктомия", "oper(1)=грыжа", "oper=2"}));

        // Picking puts the entry into the edit and the typing extends it to "аппендэктомия
        // (1999)", which matches no stored entry. From here the two shapes behave differently.
        pick_kept(kept, 0);
        type_text(edit, " (1999)");
        QTest::mouseClick(kept.delete_button(), Qt::LeftButton);
        if (shape == KeptListWidget::Shape::OpenList) {
            // In an open list typing unpicks: nothing goes until an entry is picked again.
            QCOMPARE(deleted, QStringList());
            pick_kept(kept, 0);
            QTest::mouseClick(kept.delete_button(), Qt::LeftButton);
        }
        // In a drop-down the picked entry goes, not the edited text.
        QCOMPARE(deleted, QStringList{"аппендэктомия"});
        // The deletion also empties the edit. In the store "грыжа" moves from number 1 to 0 and
        // the count drops to 1.
        QCOMPARE(edit->text(), QString());
        QCOMPARE(stored_keys(*sb.reopen_store(), "oper"), QStringList({"oper(0)=грыжа", "oper=1"}));
        // Nothing is picked after a change, so a second "Удалить" deletes nothing.
        type_text(edit, "грыжа");
        // The text matches the one remaining entry but was typed, so the count must stay at 1.
        QTest::mouseClick(kept.delete_button(), Qt::LeftButton);
        QCOMPARE(count, qint16(1));
    }

    void kept_list_reports_a_store_that_cannot_be_written()
    {
        Sandbox sb;
        const QString blocker = sb.dir.filePath("blocker");
        // Puts a plain file where the store's path needs a folder, so "blocker/kovir.ini" cannot
        // be created and the write fails without touching any permissions.
        QVERIFY(kovir::test::write_bytes(blocker, "not a folder"));
        SettingsStore store(QDir(blocker).filePath("kovir.ini"));
        qint16 count = 0;
        QWidget parent;
        parent.setWindowTitle("Анамнез");
        KeptListEditor editor(store, layout::kPastDiseases, count, &parent);
        // add() still returns true when saving fails: the entry is kept in memory and the failure
        // is reported in a message. The QVERIFY leaves just the lambda, not the test.
        const QString text = kovir::test::message_text_of([&] { QVERIFY(editor.add("корь")); });
        // The caption of the message is the title of the editor's parent window, hence the title
        // set above.
        QCOMPARE(text, "Анамнез|" + store_write_error_text(store));
        QCOMPARE(editor.entries(), QStringList{"корь"});
    }

    void modal_dialog_is_centred_and_closes_once_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("button") << "button";
        QTest::newRow("close box") << "close";
        QTest::newRow("Esc") << "escape";
    }
    void modal_dialog_is_centred_and_closes_once()
    {
        QFETCH(QString, way);
        int closings = 0;
        CountingDialog dialog(closings);
        QPoint offset;
        bool modal = false;
        // Runs while exec() blocks, the one time the dialog can be measured on screen. Every
        // branch has to end the dialog, or exec() would not return.
        ModalExpectation expect("counting", [&](QWidget* d) {
            modal = d->isModal();
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // frameGeometry() includes the window frame, so the window as a whole is centred and
            // not just its contents.
            offset = d->frameGeometry().center() - screen.center();
            if (way == "button")
                kovir::test::click(d, "Command1");
            else if (way == "close")
                d->close();
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        dialog.exec();
        QVERIFY(expect.opened());
        QVERIFY(modal);
        // QRect::center() rounds to whole pixels: a width of 300 starting at 0 has its centre at
        // 149, a width of 301 at 150. One pixel of difference is therefore allowed each way.
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
        QCOMPARE(closings, 1);
    }

    // Enter presses the focused button, whichever it is; in a box that is no button it presses nothing
    // unless the dialog has a default button.
    void enter_presses_the_focused_button_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("with_default");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Ввести") << "Command1" << false << "Command1";
        QTest::newRow("Закрыть") << "Command2" << false << "Command2";
        QTest::newRow("a box, no default") << "Text2" << false << "";
        // The same box as in the row before, now with a default button: the key passes on from the
        // box to Command1. In the next row the focused Command2 wins over that default.
        QTest::newRow("a box, Ввести the default") << "Text2" << true << "Command1";
        QTest::newRow("Закрыть, Ввести the default") << "Command2" << true << "Command2";
    }
    void enter_presses_the_focused_button()
    {
        QFETCH(QString, focused);
        QFETCH(bool, with_default);
        QFETCH(QString, pressed);
        ComposingDialog dialog;
        QString got;
        for (const char* name : {"Command1", "Command2"}) {
            auto* b = dialog.findChild<QPushButton*>(name);
            // Drops the connections to accept() and reject(), so a press is only recorded and the
            // dialog stays open for the second key.
            b->disconnect();
            connect(b, &QPushButton::clicked, this, [&got, name] { got = QLatin1String(name); });
        }
        if (with_default)
            dialog.findChild<QPushButton*>("Command1")->setDefault(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget* target = dialog.findChild<QWidget*>(focused);
        give_focus(target);
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(got, pressed);
        // Cleared so that the keypad Enter has to produce its own result and cannot pass on what
        // Return left behind.
        got.clear();
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(got, pressed);
    }

    // A composed text is never lost to one key: Esc does nothing, "Закрыть" and the close box ask.
    void composed_text_is_not_lost_to_one_key_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer"); // empty: no question may come
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc with a text") << "An. morbi"
                                         << "escape"
                                         << "" << false;
        // Esc keeps even an empty dialog open, so it is ignored as such and does not depend on
        // whether there is a text to lose.
        QTest::newRow("Esc, empty") << ""
                                    << "escape"
                                    << "" << false;
        QTest::newRow("Закрыть, Нет") << "An. morbi"
                                      << "Command2"
                                      << "no" << false;
        QTest::newRow("Закрыть, Да") << "An. morbi"
                                     << "Command2"
                                     << "yes" << true;
        QTest::newRow("close box, Нет") << "An. morbi"
                                        << "close"
                                        << "no" << false;
        QTest::newRow("close box, Да") << "An. morbi"
                                       << "close"
                                       << "yes" << true;
        QTest::newRow("Закрыть, empty") << ""
                                        << "Command2"
                                        << "" << true;
        QTest::newRow("close box, empty") << ""
                                          << "close"
                                          << "" << true;
        // Entering closes without a question although the box is still full, since nothing is
        // lost.
        QTest::newRow("Ввести") << "An. morbi"
                                << "Command1"
                                << "" << true;
    }
    void composed_text_is_not_lost_to_one_key()
    {
        QFETCH(QString, text);
        QFETCH(QString, way);
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        ComposingDialog dialog;
        dialog.text->set_text(text);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        give_focus(dialog.text);
        QString asked;
        // Armed before the closing step, because the question blocks that step until it is
        // answered. The flag is cleared further down to stand the handler down in rows where no
        // question comes.
        auto pending = on_modal("unentered_question", [&](QWidget* box) {
            asked = box->windowTitle() + "|" + static_cast<QMessageBox*>(box)->text();
            if (!answer.isEmpty())
                kovir::test::click(box, qPrintable(answer));
        });
        if (way == "escape")
            QTest::keyClick(dialog.text, Qt::Key_Escape);
        else if (way == "close")
            dialog.close();
        else
            kovir::test::click(&dialog, qPrintable(way));
        if (answer.isEmpty())
            QTest::qWait(400); // long enough for an unwanted question to show
        *pending = false;
        QCOMPARE(asked,
                 answer.isEmpty() ? QString()
                                  : QString("Анамнез|Текст не внесён в документ. Закрыть окно без внесения?"));
        QCOMPARE(dialog.isVisible(), !closes);
        // Neither a refused nor a completed closing may alter the text in the box.
        QCOMPARE(dialog.text->text(), text);
        QCOMPARE(dialog.entered, way == "Command1" ? text : QString());
    }

    // Pasted line breaks become spaces in a one-line box; in a multi-line box a pasted vertical tab
    // or form feed becomes a line break instead of gluing two words.
    void pasted_breaks_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("one_line");
        QTest::addColumn<QString>("multi_line");
        // Two spaces are expected on one line: one replaces the CR LF pair, the other was already
        // in front of "г/л".
        QTest::newRow("CR LF") << "Hb 120\r\n г/л"
                               << "Hb 120  г/л"
                               << "Hb 120\r\n г/л";
        // A lone LF and a lone CR each count as a break. The multi-line box reports both as CR LF,
        // whatever was pasted.
        QTest::newRow("LF and CR") << "ЧДД 18\nв мин\rровно"
                                   << "ЧДД 18 в мин ровно"
                                   << "ЧДД 18\r\nв мин\r\nровно";
        QTest::newRow("vertical tab") << "корь\vкраснуха"
                                      << "корь краснуха"
                                      << "корь\r\nкраснуха";
        QTest::newRow("form feed") << "корь\fкраснуха"
                                   << "корь краснуха"
                                   << "корь\r\nкраснуха";
        QTest::newRow("none") << "корь, краснуха"
                              << "корь, краснуха"
                              << "корь, краснуха";
    }
    void pasted_breaks()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, one_line);
        QFETCH(QString, multi_line);
        QWidget window;
        auto* line = new QLineEdit(&window);
        keep_on_one_line(line);
        auto* combo = new QComboBox(&window);
        // A combo has a line edit only once it is editable, so this must come before the one-line
        // rule and before the paste below.
        combo->setEditable(true);
        keep_on_one_line(combo);
        auto* box = new CompositionBox("Text1", &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(line);
        layout->addWidget(combo);
        layout->addWidget(box);
        window.show();
        QApplication::clipboard()->setText(pasted);
        // The paste goes to the combo's inner line edit, the widget that takes the text. The casts
        // give the braced list a single element type.
        for (QWidget* target :
             {static_cast<QWidget*>(line), static_cast<QWidget*>(combo->lineEdit()), static_cast<QWidget*>(box)}) {
            give_focus(target);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(line->text(), one_line);
        QCOMPARE(combo->currentText(), one_line);
        QCOMPARE(box->text(), multi_line);
    }

    // Ctrl+Y redoes in every plain text box, whatever the desktop's own redo key is.
    void ctrl_y_redoes()
    {
        PlainTextBox box;
        box.show();
        give_focus(&box);
        type_text(&box, "зуд");
        // Undo takes back the three typed letters as one step, so a single redo has to restore
        // them all. The keys are sent literally, without asking the platform for its redo
        // shortcut.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.toPlainText(), QString());
        QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box.toPlainText(), QString("зуд"));
    }

    // A message box is at least as wide as its title, with room for the title bar's buttons.
    void message_box_fits_its_title()
    {
        // The title is far longer than the text "Готово", so a box sized by its text alone would
        // be too narrow.
        const QString title = QStringLiteral("Регистрация больного в журнале отделения не закончена");
        int width = 0;
        int title_width = 0;
        auto pending = on_modal("message", [&](QWidget* box) {
            // Measured in bold, which usually runs wider than the regular face, so the width asked
            // for leaves some reserve.
            QFont bold = box->font();
            bold.setBold(true);
            title_width = QFontMetrics(bold).horizontalAdvance(title);
            width = box->width();
        });
        show_message(nullptr, QStringLiteral("Готово"), title);
        // Checked first, so a box that never appeared is reported as that and not as a width of 0.
        QVERIFY(!*pending);
        QVERIFY2(width >= title_width + 100, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(title_width)));
    }
};

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp, so the
// moc file included below has to follow it.
QTEST_MAIN(TestDialogParts)
#include "tst_dialog_parts.moc"
