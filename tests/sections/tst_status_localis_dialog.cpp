/*
 * Drives the real status localis dialog inside the main window and compares the text it appends to
 * the document. A test sets up what is to happen in the modal dialog, then triggers the command
 * that opens it; the helpers switch to the right tab, make the picks and press a button. Results
 * are mostly copied out of the dialog and compared once it is closed. The papules dialog opens on
 * top of the first one and passes its description on through the current patient's record, which
 * outlives both dialogs.
 */
#include "app/panel_driving.h"
#include "records/patient_commands.h"
#include "sections/status_localis_lists.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace kovir;
using namespace kovir::test;

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Empty boxes leave their gaps in the sentence: "на  в виде" has two spaces because the
// localisation between them is empty. The combos still at their opening texts add nothing here,
// apart from the three that describe the process.
const QString kUntouched = CRLF + "Локальный статус" + CRLF + "     Дерматологический статус" + CRLF
    + "Кожный процесс ограниченный, симметричный, хронический. " + "Локализуется на  в виде . Характер высыпаний . ";
const QString kEmptyPapules = QStringLiteral("форма , поверхность , перифокальный фон кожи . ");

// Gives null when the dialog has no combo of that name, and the callers use the result unchecked,
// so names must match the object names in the dialog.
QComboBox* combo(QWidget* dialog, const char* name)
{
    return dialog->findChild<QComboBox*>(name);
}

QString box(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPlainTextEdit*>(name)->toPlainText();
}

// Shows the tab that holds the list, then clicks the entry.
void pick(QWidget* dialog, const char* list, const QString& item)
{
    QListWidget* widget = list_named(dialog, list);
    auto* tabs = dialog->findChild<QTabWidget*>("SSTab1");
    // The papules dialog is driven by the same helper and needs no tab switch, hence the null
    // check. A list that is not on the first page is taken to be on the second.
    if (tabs)
        tabs->setCurrentIndex(tabs->indexOf(tabs->widget(0)->isAncestorOf(widget) ? tabs->widget(0) : tabs->widget(1)));
    click_item(widget, item);
}

void choose(QWidget* dialog, const char* name, const QString& item)
{
    QComboBox* c = combo(dialog, name);
    auto* tabs = dialog->findChild<QTabWidget*>("SSTab1");
    // The page must be in front before the combo is used, as the dialog opens on the urological
    // page and half of the controls sit on the other one.
    tabs->setCurrentIndex(tabs->widget(0)->isAncestorOf(c) ? 0 : 1);
    const int row = c->findText(item);
    // A failed check here leaves only this helper; the test that called it runs on, already marked
    // as failed.
    QVERIFY2(row >= 0, qPrintable(item));
    pick_in_combo(c, row);
}

bool in_status_localis(MainWindow& w, std::function<void(QWidget*)> body)
{
    // The expectation has to exist before the menu command, since the body runs while the dialog
    // is open. Callers must look at the result: if the dialog never came up, the checks inside the
    // body were never made.
    ModalExpectation dialog("sl", std::move(body));
    trigger_menu(&w, "prot8");
    return dialog.opened();
}

// Opens the status localis, enters it at once and returns what it appended.
QString untouched_entry(MainWindow& w)
{
    // Entries go to the end of the document, so cutting off the old length leaves just the new
    // entry, whatever stood there before.
    const QString before = w.get_document_text();
    // The marker returned on failure matches no expected entry, so a dialog that did not open
    // fails the comparison instead of passing as an empty text.
    if (!in_status_localis(w, [](QWidget* d) { click(d, "Command1"); }))
        return QStringLiteral("<not opened>");
    return w.get_document_text().mid(before.size());
}

} // namespace

// Every test takes its own Sandbox and main window, so the document and the current patient start
// afresh and the tests can run in any order.
class StatusLocalisDialogTest : public QObject {
    Q_OBJECT
private slots:
    void entry_points_open_the_dialog_data();
    void entry_points_open_the_dialog();
    void opens_with_the_controls_at_their_opening_texts();
    void typed_combo_text_stays_as_typed();
    void urological_block_waits_for_the_genitals();
    void rash_character_flag_belongs_to_one_opening();
    void scrotum_picks_take_their_separators();
    void papules_are_described_in_their_own_dialog();
    void papules_stay_with_the_patient_until_the_next_one();
    void closing_without_entering_writes_nothing();
};

void StatusLocalisDialogTest::entry_points_open_the_dialog_data()
{
    // The value is a menu name, a toolbar key or the name of a list, and the test chooses how to
    // open the dialog by comparing it; a new row needs a branch of its own there.
    QTest::addColumn<QString>("way");
    QTest::newRow("menu") << "prot8";
    QTest::newRow("toolbar") << "st_loc";
    QTest::newRow("section starter") << "List3";
}

// Entered with nothing touched: the dermatological status with the opening texts and empty boxes.
void StatusLocalisDialogTest::entry_points_open_the_dialog()
{
    QFETCH(QString, way);
    Sandbox sb;
    auto w = shown_window(sb);
    QString before;
    // The starter list is reached through another menu command first. The document is read after
    // that command, so any text it wrote counts as the prefix and not as part of the entry; for
    // the other two ways the prefix is empty.
    if (way == "List3") {
        trigger_menu(w.get(), "prot12");
        before = w->get_document_text();
    }
    QString caption, tab;
    // One body serves all three ways, so it is set up before the branches below.
    ModalExpectation dialog("sl", [&](QWidget* d) {
        caption = d->windowTitle();
        auto* tabs = d->findChild<QTabWidget*>("SSTab1");
        tab = tabs->tabText(tabs->currentIndex());
        click(d, "Command1");
    });
    if (way == "prot8")
        trigger_menu(w.get(), way);
    else if (way == "st_loc")
        w->dispatch_toolbar_key(way);
    else
        click_item(list_named(w.get(), "List3"), "Локальный статус");
    QVERIFY(dialog.opened());
    QCOMPARE(caption, QString("Status Localis"));
    // The dialog opens on its second page, which is why pick and choose bring the right page
    // forward first.
    QCOMPARE(tab, QString("Урологический статус"));
    QCOMPARE(w->get_document_text(), before + kUntouched);
}

void StatusLocalisDialogTest::opens_with_the_controls_at_their_opening_texts()
{
    Sandbox sb;
    auto w = shown_window(sb);
    // Mismatches are collected by name rather than checked on the spot, so one run shows all the
    // controls that differ.
    QStringList texts, tabs, wrong_items, boxes;
    QVERIFY(in_status_localis(*w, [&](QWidget* d) {
        auto* tab_widget = d->findChild<QTabWidget*>("SSTab1");
        for (int n = 0; n < tab_widget->count(); ++n)
            tabs << tab_widget->tabText(n);
        // The names follow the order of the expected texts below, not their numbers: Combo3 holds
        // the symmetry and comes before Combo2, which holds the course.
        for (const char* name : {"Combo1", "Combo3", "Combo2", "Combo6", "Combo7", "Combo4", "Combo5", "Combo8",
                                 "Combo9", "Combo10", "Combo11", "Combo12"}) {
            QComboBox* c = combo(d, name);
            texts << c->currentText();
            // Items are compared with the same tables the recipes use, so the dialog cannot drift
            // away from them. Each name must be known to find_status_combo, whose result is used
            // unchecked.
            if (!c->isEditable() || items(c) != find_status_combo(name)->items)
                wrong_items << name;
        }
        for (const auto* lists : {&dermatological_lists(), &urological_lists()}) {
            for (const PickList& list : *lists) {
                if (items(list_named(d, qPrintable(list.object_name))) != list.entries)
                    wrong_items << list.object_name;
                boxes << box(d, qPrintable(list.box_name));
            }
        }
    }));
    QCOMPARE(tabs, QStringList({"Дерматологический статус", "Урологический статус"}));
    QCOMPARE(
        texts,
        QStringList({"ограниченный", "симметричный", "хронический", "Границы очагов поражения",
                     "Динамика развития высыпаний", "Наружные половые органы", "Губки уретры", "Из уретры выделения",
                     "Слизистая вульвы и влагалища", "Из цервикального канала выделения", "Зев", "Придатки матки"}));
    QCOMPARE(wrong_items, QStringList());
    QCOMPARE(boxes, QStringList({"", "", "", "", "", ""}));
}

// Typing the start of an item leaves what was typed; a text other than the opening one is written.
void StatusLocalisDialogTest::typed_combo_text_stays_as_typed()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QString typed;
    QVERIFY(in_status_localis(*w, [&](QWidget* d) {
        // Combo6 is on the page that is hidden at opening, and a hidden widget cannot take the
        // focus needed below.
        d->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(0);
        QComboBox* borders = combo(d, "Combo6");
        // The completer acts only in a box that has the keyboard focus, as after a click.
        QApplication::setActiveWindow(d);
        borders->setFocus();
        QVERIFY(borders->hasFocus());
        // With the opening text selected, typing replaces it; otherwise the two letters would land
        // inside it.
        borders->lineEdit()->selectAll();
        type_text(borders, "ст");
        typed = borders->currentText();
        click(d, "Command1");
    }));
    QCOMPARE(typed, QString("ст"));
    // "ст" differs from the opening text, so the borders count as chosen and are written with ", "
    // after them, while the untouched dynamics combo adds nothing.
    QCOMPARE(w->get_document_text(), kUntouched + "Границы очага поражения ст, ");
}

void StatusLocalisDialogTest::urological_block_waits_for_the_genitals()
{
    Sandbox sb;
    auto w = shown_window(sb);
    // Both halves of the test make the same picks; the genitals combo alone decides whether any of
    // them reach the document.
    auto fill_urology = [](QWidget* d) {
        choose(d, "Combo5", "розовые");
        choose(d, "Combo11", "щелевидный");
        pick(d, "List4", "розовая");
        pick(d, "List5", "без патологии");
        pick(d, "List6", "плотная");
    };
    QVERIFY(in_status_localis(*w, [&](QWidget* d) {
        fill_urology(d);
        click(d, "Command1");
    }));
    // Five urological values were set, yet with the genitals at their opening text the whole block
    // is left out, heading included.
    QCOMPARE(w->get_document_text(), kUntouched);

    // Entries are appended, so the document is emptied to keep the first entry out of the second
    // comparison.
    w->set_document_text(QString());
    QVERIFY(in_status_localis(*w, [&](QWidget* d) {
        fill_urology(d);
        choose(d, "Combo4", "сформированы по женскому типу");
        click(d, "Command1");
    }));
    QCOMPARE(w->get_document_text(),
             kUntouched + CRLF + "     Урологический статус" + CRLF
                 + "Наружные половые органы сформированы по женскому типу. "
                 + "Губки уретры розовые. Зев щелевидный. Шейка матки розовая; "
                 + "Органы мошонки: без патологии. Предстательная железа плотная, ");
}

// Each opening joins its picks as the first one does (a run-long flag ran them together).
void StatusLocalisDialogTest::rash_character_flag_belongs_to_one_opening()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QStringList texts;
    // Both openings use the same main window, so a separator flag kept beyond one dialog would
    // change the texts of the second round.
    for (int opening = 0; opening < 2; ++opening) {
        QVERIFY(in_status_localis(*w, [&](QWidget* d) {
            pick(d, "List3", "очаговый");
            pick(d, "List3", "мономорфный ");
            texts << box(d, "Text3");
            pick(d, "List3", "полиморфный");
            texts << box(d, "Text3");
            close_without_entering(d, "Command2");
        }));
    }
    // The only comma stands between the first two picks. The space before "полиморфный" is the
    // tail of the entry "мономорфный ", so that entry must keep it. Rows three and four repeat one
    // and two, which also shows that the box starts empty again.
    QCOMPARE(texts,
             QStringList({"очаговый, мономорфный ", "очаговый, мономорфный полиморфный", "очаговый, мономорфный ",
                          "очаговый, мономорфный полиморфный"}));
    QCOMPARE(w->get_document_text(), QString());
}

void StatusLocalisDialogTest::scrotum_picks_take_their_separators()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QVERIFY(in_status_localis(*w, [&](QWidget* d) {
        choose(d, "Combo4", "сформированы по мужскому типу");
        // Each pick brings its own separator: "правое" a space, "яичко увеличенное" a comma,
        // "плотное" a semicolon, "без патологии" a full stop.
        for (const char* item :
             {"правое", "яичко увеличенное", "плотное", "кожные покровы", "гиперемированы", "без патологии"})
            pick(d, "List5", item);
        click(d, "Command1");
    }));
    QCOMPARE(w->get_document_text(),
             kUntouched + CRLF + "     Урологический статус" + CRLF
                 + "Наружные половые органы сформированы по мужскому типу. Органы мошонки: "
                 + "правое яичко увеличенное, плотное; кожные покровы гиперемированы, без патологии. ");
}

// "папул" is appended first, then the papules dialog opens over the status localis.
void StatusLocalisDialogTest::papules_are_described_in_their_own_dialog()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QString elements_while_open, papules_parent;
    QStringList papule_boxes;
    QVERIFY(in_status_localis(*w, [&](QWidget* d) {
        // An element is picked beforehand so that "папул" has to be joined to it with a comma.
        pick(d, "List2", "узелков");
        // Set up before the pick of "папул", because that click itself opens the second dialog; by
        // the time pick returns, the dialog has been dealt with and opened() can be checked.
        ModalExpectation papules("status1", [&](QWidget* p) {
            // Read while the papules dialog is still open, to show that "папул" is in the box
            // before any description is given.
            elements_while_open = box(d, "Text2");
            papules_parent = p->parentWidget() ? p->parentWidget()->objectName() : QString();
            QCOMPARE(p->windowTitle(), QString("Папулы"));
            pick(p, "List2", "округлая ");
            pick(p, "List2", "неправильная");
            pick(p, "List1", "бугристая");
            pick(p, "List3", "атрофия кожи ");
            // Text2, Text1, Text3 is the order of form, surface and background in the finished
            // description.
            for (const char* name : {"Text2", "Text1", "Text3"})
                papule_boxes << box(p, name);
            // The buttons are the other way round here: Command2 enters and Command1 closes,
            // whereas in the status localis Command1 enters and Command2 closes.
            click(p, "Command2");
        });
        pick(d, "List2", "папул");
        QVERIFY(papules.opened());
        pick(d, "List1", "лице");
        click(d, "Command1");
    }));
    QCOMPARE(elements_while_open, QString("узелков, папул"));
    QCOMPARE(papules_parent, QString("sl"));
    QCOMPARE(papule_boxes, QStringList({"округлая , неправильная", "бугристая", "атрофия кожи "}));
    const QString papules
        = "форма округлая , неправильная, поверхность бугристая, перифокальный фон кожи атрофия кожи . ";
    // The description is stored with the patient, and the status localis takes it from there when
    // it is entered.
    QCOMPARE(sb.current.papule_text, papules);
    QCOMPARE(w->get_document_text(),
             CRLF + "Локальный статус" + CRLF + "     Дерматологический статус" + CRLF
                 + "Кожный процесс ограниченный, симметричный, хронический. "
                 + "Локализуется на лице в виде узелков, папул. Характер высыпаний . " + " Папулы: " + papules);
}

// An empty papules dialog still describes papules; the description lasts for the patient and
// goes with the patient command, by either way it starts the next patient.
void StatusLocalisDialogTest::papules_stay_with_the_patient_until_the_next_one()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QVERIFY(in_status_localis(*w, [&](QWidget* d) {
        ModalExpectation papules("status1", [&](QWidget* p) { click(p, "Command2"); });
        pick(d, "List2", "папул");
        QVERIFY(papules.opened());
        close_without_entering(d, "Command2"); // closed: the papules stay all the same
    }));
    QCOMPARE(sb.current.papule_text, kEmptyPapules);
    QVERIFY(in_status_localis(*w, [&](QWidget* d) {
        ModalExpectation papules("status1", [&](QWidget* p) { click(p, "Command1"); }); // "Закрыть" keeps them
        pick(d, "List2", "папул");
        QVERIFY(papules.opened());
        click(d, "Command1");
    }));
    // "папул" is not picked in this opening: the stored description alone brings the papules into
    // the entry. The text entered just before is cut off by untouched_entry.
    QCOMPARE(untouched_entry(*w), kUntouched + " Папулы: " + kEmptyPapules);
    w->set_document_text(QString());
    // Emptying the document leaves the patient's papules in place.
    QCOMPARE(untouched_entry(*w), kUntouched + " Папулы: " + kEmptyPapules);

    // The body does nothing, so opening the patient dialog is enough to clear the description.
    ModalExpectation patient("bolnoy", [](QWidget*) {});
    trigger_menu(w.get(), "prot4");
    QVERIFY(patient.opened());
    QCOMPARE(sb.current.papule_text, QString());
    QCOMPARE(untouched_entry(*w), kUntouched);

    // The patient dialog opened after the registration question starts a new patient too.
    sb.current.papule_text = kEmptyPapules;
    // This way opens the dialog without blocking, so no expectation is needed and the test finds
    // the dialog itself. The description was put back just before, to give it something to clear.
    open_patient_dialog_modeless(*w);
    QPointer<QDialog> dialog = w->findChild<QDialog*>("bolnoy");
    QVERIFY(dialog);
    QCOMPARE(sb.current.papule_text, QString());
    dialog->reject();
}

void StatusLocalisDialogTest::closing_without_entering_writes_nothing()
{
    Sandbox sb;
    auto w = shown_window(sb);
    // A text is there beforehand, so both an unwanted entry and a loss of the old text would show.
    w->set_document_text("Было.");
    QVERIFY(in_status_localis(*w, [&](QWidget* d) {
        pick(d, "List1", "лице");
        close_without_entering(d, "Command2");
    }));
    // Starts as false, so the check after the dialog fails if the body never reached the key
    // press.
    bool stayed_open = false;
    QVERIFY(in_status_localis(*w, [&](QWidget* d) {
        pick(d, "List1", "лице");
        QTest::keyClick(d, Qt::Key_Escape); // no way out of a dialog that holds a text
        // Escape closes a plain QDialog, so visibility is read right after the key and before the
        // real closing.
        stayed_open = d->isVisible();
        close_without_entering(d);
    }));
    QVERIFY(stayed_open);
    QCOMPARE(w->get_document_text(), QString("Было."));
}

QTEST_MAIN(StatusLocalisDialogTest)
#include "tst_status_localis_dialog.moc"
