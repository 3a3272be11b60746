// The ICD-10 code in the patient dialog: the popup as the doctor types, the directory dialog, the
// hint for a code the directory lacks, and what the epicrisis header then reads.
#include "icd10/catalog.h"
#include "records/icd10_code_field.h"
#include "support/test_support.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <sys/stat.h>

using namespace kovir;
using kovir::test::click;
using kovir::test::ModalExpectation;
using kovir::test::Sandbox;
using kovir::test::type_text;

namespace {

// The code box's popup while it is open: a window of its own, one at a time.
QAbstractItemView* open_popup()
{
    // The popup is a top-level window, so searching the dialog's children would miss it. The
    // visibility test matters because a closed popup can live on as a hidden widget and would
    // otherwise count as open. Null means none is open now, which lets callers poll this until one
    // appears.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<QAbstractItemView*>(widget);
            view && view->objectName() == "mkb_popup" && view->isVisible())
            return view;
    return nullptr;
}

// The rows the popup shows, once it is open.
QStringList popup_rows(QAbstractItemView* popup)
{
    QStringList rows;
    // A null popup gives an empty list, so a missing popup shows up as a failed comparison and not
    // as a crash.
    if (!popup)
        return rows;
    for (int r = 0; r < popup->model()->rowCount(); ++r)
        rows << popup->model()->index(r, 0).data().toString();
    return rows;
}

// Focuses the box as a click would and types into it key by key.
bool type_into(QLineEdit* box, const QString& text)
{
    // Keyboard focus goes only to the active window, so activation comes before setFocus. If focus
    // has not arrived within two seconds, nothing is typed and the caller gets false.
    box->window()->activateWindow();
    box->setFocus();
    if (!QTest::qWaitFor([box] { return box->hasFocus(); }, 2000))
        return false;
    type_text(box, text);
    return true;
}

// A press and release, then the second press that makes it a double-click, as a mouse sends them.
void double_click(QTreeView* tree, const QModelIndex& index)
{
    // visualRect is given in viewport coordinates, so both events go to the viewport and not to
    // the tree. The row has to be showing: under a closed parent its rectangle is empty and the
    // click would miss it.
    const QPoint at = tree->visualRect(index).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// Sends the press straight to the widget, which therefore needs no focus. sendEvent delivers
// before it returns and does not take ownership, so the event can live on the stack.
void key_on(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The directory of the program, ready before the dialog opens, as after the first opening.
void await_directory(MainWindow& w)
{
    // result() blocks until the load is over. A failing QVERIFY returns from this helper only, so
    // the calling test still runs on.
    QVERIFY(w.icd10_catalog().load().result().directory);
}

// What the code and diagnosis boxes hold after "…" and what in_directory did in the directory
// dialog; the boxes start with the texts given.
struct Taken {
    QString code;
    QString diagnosis;
};
// Opens the patient dialog, opens the directory dialog from it, and reads the two boxes between
// the closing of the first and the second. The callback in_directory has to leave the directory
// dialog closed.
Taken through_directory(MainWindow& w, const QString& code, const QString& diagnosis,
                        const std::function<void(QWidget*)>& in_directory)
{
    Taken taken;
    // Each expectation is set up before the action that opens its dialog, because that action
    // returns only after the dialog has closed. The inner one therefore sits inside the outer
    // one's callback.
    ModalExpectation patient("bolnoy", [&](QWidget* d) {
        auto* code_box = d->findChild<QLineEdit*>("Text7");
        auto* diagnosis_box = d->findChild<QLineEdit*>("Text3");
        // The code has to be in its box before the button is pressed, as the directory opens at
        // the code it finds there.
        code_box->setText(code);
        diagnosis_box->setText(diagnosis);
        ModalExpectation directory("mkb10", in_directory);
        click(d, "Command3");
        QVERIFY(directory.opened());
        // Read while the patient dialog still exists; the next click closes it.
        taken = {code_box->text(), diagnosis_box->text()};
        click(d, "Command2");
    });
    w.findChild<QAction*>("prot4")->trigger();
    // QVERIFY contains a plain return and cannot be used in a function that returns a value, so
    // the failure is recorded by hand and the caller gets two empty strings.
    if (!patient.opened())
        QTest::qFail("the patient dialog never opened", __FILE__, __LINE__);
    return taken;
}

// This is the first document line for the values in fill_patient: 05, 03 and 71 become 05.03.71,
// followed by the two dates. Change both together.
const QString kHeader = "Больной(-ая) Иванова Мария Петровна 05.03.71 г/р находился(-ась) в отделении дерматологии с "
                        "01.02.2006 по 10.02.2006";

// Leaves the code and diagnosis boxes alone, so each test decides what they start with.
void fill_patient(QWidget* d)
{
    d->findChild<QLineEdit*>("Text1")->setText("Иванова Мария Петровна");
    d->findChild<QComboBox*>("Combo3")->setEditText("05");
    d->findChild<QComboBox*>("Combo2")->setEditText("03");
    d->findChild<QComboBox*>("Combo1")->setEditText("71");
    d->findChild<QLineEdit*>("Text5")->setText("01.02.2006");
    d->findChild<QLineEdit*>("Text4")->setText("10.02.2006");
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, if there is one. No test leans on an earlier one, as each builds its own sandbox or,
// in the last, its own catalog and window.
class TestIcd10Dialogs : public QObject {
    Q_OBJECT

private slots:
    void typed_words_offer_records_and_the_pick_fills_code_and_diagnosis()
    {
        Sandbox sb;
        auto w = sb.main_window();
        await_directory(*w);
        QStringList offered;
        // Filled in while the dialog is open and compared after it has closed. A failed check
        // inside the callback would leave only the callback, with the dialog still open.
        QString code, diagnosis, hint;
        ModalExpectation patient("bolnoy", [&](QWidget* d) {
            fill_patient(d);
            auto* box = d->findChild<QLineEdit*>("Text7");
            QVERIFY(type_into(box, "псор"));
            QAbstractItemView* popup = nullptr;
            // The popup comes up from the event loop, so the wait keeps handling events. The
            // lambda both stores the popup and tests it for null.
            QVERIFY(QTest::qWaitFor([&popup] { return (popup = open_popup()); }, 2000));
            offered = popup_rows(popup);
            // A missing row makes indexOf return -1, which gives an invalid index that the next
            // check catches. The label has two spaces between code and title.
            const QModelIndex l400 = popup->model()->index(offered.indexOf("L40.0  Псориаз обыкновенный"), 0);
            QVERIFY(l400.isValid());
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(l400).center());
            QVERIFY(QTest::qWaitFor([popup] { return !popup->isVisible(); }, 2000));
            code = box->text();
            diagnosis = d->findChild<QLineEdit*>("Text3")->text();
            // The code is judged when the box loses focus, so the hint is read only after that. It
            // must stay empty for L40.0.
            box->clearFocus();
            hint = d->findChild<QLabel*>("Label_mkb_hint")->text();
            click(d, "Command1");
        });
        w->findChild<QAction*>("prot4")->trigger();
        QVERIFY(patient.opened());
        // The letters match the start of a word anywhere in the title, whatever its case: M09.0 is
        // offered for its last word. Rows come in code order, L before M.
        QCOMPARE(
            offered,
            QStringList({"L40  Псориаз", "L40.0  Псориаз обыкновенный", "L40.1  Генерализованный пустулезный псориаз",
                         "L40.4  Псориаз каплевидный", "L40.5  Псориаз артропатический (M07.0-M07.3*,M09.0*)",
                         "L40.8  Другой псориаз", "L40.9  Псориаз неуточненный",
                         "M07  Псориатические и энтеропатические артропатии",
                         "M07.0  Дистальная межфаланговая псориатическая артропатия (L40.5+)",
                         "M07.2  Псориатический спондилит (L40.5+)", "M07.3  Другие псориатические артропатии (L40.5+)",
                         "M09.0  Юношеский артрит при псориазе (L40.5+)"}));
        QCOMPARE(code, QString("L40.0"));
        QCOMPARE(diagnosis, QString("Псориаз обыкновенный"));
        QCOMPARE(hint, QString());
        QCOMPARE(w->get_document_text(), kHeader + "\r\nМКБ-10 №  L40.0\r\nКл. диагноз:  Псориаз обыкновенный");
        QCOMPARE(sb.current.icd_code, QString("L40.0"));
    }

    // Each row gives a text to type and the hint expected after leaving the box. The text itself
    // must survive unchanged in every row.
    void a_code_typed_by_hand_stays_as_typed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");
        QTest::newRow("in the directory, small letter") << "l40.0"
                                                        << "";
        // These are the characters the keys of L40.0 give in the Russian layout: Д sits on L and ю
        // on the full stop. The code is recognised, so no hint appears, yet it is stored as Д40ю0.
        QTest::newRow("in the directory, Russian layout") << "Д40ю0"
                                                          << "";
        QTest::newRow("a subcategory the directory lacks") << "L40.7"
                                                           << "Шифр не найден в МКБ-10";
        QTest::newRow("withdrawn") << "A90"
                                   << "Шифр не найден в МКБ-10";
        // The tree does hold this block, but only as a branch, so it gets the same hint as an
        // unknown code.
        QTest::newRow("a block is no diagnosis") << "L40-L45"
                                                 << "Шифр не найден в МКБ-10";
        QTest::newRow("not a code at all") << "псориаз"
                                           << "Шифр не найден в МКБ-10";
    }
    void a_code_typed_by_hand_stays_as_typed()
    {
        QFETCH(QString, typed);
        Sandbox sb;
        auto w = sb.main_window();
        await_directory(*w);
        QString hint_while_typing, hint_after, diagnosis;
        bool message_box = false;
        ModalExpectation patient("bolnoy", [&](QWidget* d) {
            fill_patient(d);
            // Differs from the directory's title for L40.0, so the test would notice if a
            // recognised code overwrote the doctor's wording.
            d->findChild<QLineEdit*>("Text3")->setText("Псориаз вульгарный");
            auto* box = d->findChild<QLineEdit*>("Text7");
            QVERIFY(type_into(box, typed));
            auto* hint = d->findChild<QLabel*>("Label_mkb_hint");
            // Read while the box still has focus. It must be empty even for a wrong code, since a
            // half-typed code is not yet an error.
            hint_while_typing = hint->text();
            // Enter with nothing chosen in the popup keeps what was typed.
            if (QAbstractItemView* popup = open_popup()) {
                key_on(popup, Qt::Key_Return);
                QVERIFY(QTest::qWaitFor([popup] { return !popup->isVisible(); }, 2000));
            }
            // Moving the focus is what sets off the check of the code, so the hint is read only
            // once the box has really lost it.
            d->findChild<QLineEdit*>("Text17")->setFocus(); // leaving the box, as Tab does
            QVERIFY(QTest::qWaitFor([box] { return !box->hasFocus(); }, 2000));
            hint_after = hint->text();
            // If the patient dialog is still the active modal window, no message box has opened
            // over it: an unknown code is reported by the hint alone.
            message_box = QApplication::activeModalWidget() != d;
            diagnosis = d->findChild<QLineEdit*>("Text3")->text();
            click(d, "Command1");
        });
        w->findChild<QAction*>("prot4")->trigger();
        QVERIFY(patient.opened());
        QCOMPARE(hint_while_typing, QString());
        QTEST(hint_after, "hint");
        QVERIFY(!message_box);
        QCOMPARE(diagnosis, QString("Псориаз вульгарный"));
        // Neither the record nor the document gets a tidied form: l40.0 keeps its small letter in
        // both.
        QCOMPARE(sb.current.icd_code, typed);
        QCOMPARE(w->get_document_text(), kHeader + "\r\nМКБ-10 №  " + typed + "\r\nКл. диагноз:  Псориаз вульгарный");
    }

    void the_directory_dialog_finds_and_takes_a_code()
    {
        Sandbox sb;
        auto w = sb.main_window();
        await_directory(*w);
        QString caption, current_on_opening, current_after_search;
        QStringList branch;
        // The code is in small letters and the diagnosis is not empty, to show that the lookup
        // ignores case and that only an empty diagnosis box is filled.
        const Taken taken = through_directory(*w, "l40.0", "Чесотка норвежская", [&](QWidget* m) {
            caption = m->windowTitle();
            auto* tree = m->findChild<QTreeView*>("TreeView1");
            // Taken before anything is typed, so it shows the row chosen from the code box alone.
            current_on_opening = tree->currentIndex().data().toString();
            auto* search = m->findChild<QLineEdit*>("Text1");
            QVERIFY(type_into(search, "чесотк"));
            const QModelIndex found = tree->currentIndex();
            current_after_search = found.data().toString();
            // Climbs from the found row to the root and prepends each text, so the list reads from
            // chapter to block to category.
            for (QModelIndex at = found; at.isValid(); at = at.parent())
                branch.prepend(at.data().toString());
            // Enter in the search box takes the current row and closes the dialog, so the tree
            // needs no focus.
            key_on(search, Qt::Key_Return);
        });
        QCOMPARE(caption, QString("Справочник МКБ-10"));
        QCOMPARE(current_on_opening, QString("L40.0  Псориаз обыкновенный"));
        QCOMPARE(current_after_search, QString("B86  Чесотка"));
        QCOMPARE(branch,
                 QStringList({"I  НЕКОТОРЫЕ ИНФЕКЦИОННЫЕ И ПАРАЗИТАРНЫЕ БОЛЕЗНИ",
                              "B85-B89  ПЕДИКУЛЕЗ, АКАРИАЗ И ДРУГИЕ ИНФЕСТАЦИИ", "B86  Чесотка"}));
        QCOMPARE(taken.code, QString("B86"));
        QCOMPARE(taken.diagnosis, QString("Чесотка норвежская")); // the doctor's own diagnosis stays
    }

    void a_double_click_in_the_tree_takes_a_subcategory_not_a_block()
    {
        Sandbox sb;
        auto w = sb.main_window();
        await_directory(*w);
        bool open_after_block = false;
        // Both boxes start empty, so here the title of the picked row must fill the diagnosis too.
        const Taken taken = through_directory(*w, "", "", [&](QWidget* m) {
            auto* tree = m->findChild<QTreeView*>("TreeView1");
            // Two word beginnings are enough to reach L40.0, whose title contains both.
            QVERIFY(type_into(m->findChild<QLineEdit*>("Text1"), "псор обык"));
            const QModelIndex l400 = tree->currentIndex();
            // Two steps up: L40.0 lies under L40, and L40 under the block L40-L45.
            const QModelIndex block = l400.parent().parent();
            QCOMPARE(block.data().toString(), QString("L40-L45  ПАПУЛОСКВАМОЗНЫЕ НАРУШЕНИЯ"));
            // A block only opens or closes: the dialog stays.
            double_click(tree, block);
            open_after_block = m->isVisible();
            tree->expandAll(); // the double-click closed the block over L40.0
            double_click(tree, l400);
        });
        QVERIFY(open_after_block);
        QCOMPARE(taken.code, QString("L40.0"));
        QCOMPARE(taken.diagnosis, QString("Псориаз обыкновенный"));
    }

    void the_box_works_while_the_directory_is_still_being_built()
    {
        // A pipe that gives the directory only when the test writes it: the box must not wait.
        QTemporaryDir dir;
        const QString pipe = dir.filePath("mkb10.csv");
        // Opening a pipe for reading blocks until someone opens it for writing, which holds the
        // load back for as long as the test needs. mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Declared before the window, so that the field, a child of the window, is destroyed while
        // the catalog still exists.
        icd10::Catalog catalog(pipe);
        QWidget window;
        auto* code = new QLineEdit(&window);
        auto* diagnosis = new QLineEdit(&window);
        auto* field = new Icd10CodeField(code, diagnosis, catalog, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* browse = field->findChild<QPushButton*>("Command3");
        // The button stays disabled until there is a directory to show, while the box already
        // accepts text.
        QVERIFY(!browse->isEnabled());
        QVERIFY(type_into(code, "псор"));
        QCOMPARE(code->text(), QString("псор"));
        QVERIFY(!open_popup());

        QFile source(QString::fromUtf16(icd10::kDirectoryResource));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QFile writer(pipe);
        // Opening for writing waits in turn for a reader, so the catalog must be reading on
        // another thread or the test would hang here.
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.write(source.readAll());
        // Closing flushes the data and gives the reader its end of file; without it the load would
        // go on waiting for more.
        writer.close();
        // Once built, what was typed meanwhile is offered.
        QAbstractItemView* popup = nullptr;
        QVERIFY(QTest::qWaitFor([&popup] { return (popup = open_popup()); }, 10000));
        // Row 0 is the category L40, so L40.0 is row 1. value() gives an empty string when there
        // are fewer rows, where at() would assert.
        QCOMPARE(popup_rows(popup).value(1), QString("L40.0  Псориаз обыкновенный"));
        QVERIFY(browse->isEnabled());
        key_on(popup, Qt::Key_Escape);
    }
};

// Generates main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_MAIN(TestIcd10Dialogs)
#include "tst_icd10_dialogs.moc"
