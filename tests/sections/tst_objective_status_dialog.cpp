/*
 * Opens the modal "obekt" dialog from a main window, works it with simulated clicks and keys, and
 * checks the text gathered in Text1 and what reaches the document. A test builds its own Sandbox
 * and window and supplies a body that runs while the dialog is up. The body copies what it sees
 * into locals, which are mostly compared once the dialog has gone. The lists are spread over four
 * frames, so pick turns to the right page before it clicks. Command4 writes the gathered text to
 * the document; leaving by another way keeps the document as it was.
 */
#include "app/panel_driving.h"
#include "sections/objective_status_lists.h"
#include "support/test_support.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace kovir;
using namespace kovir::test;

namespace {

const QString CRLF = QStringLiteral("\r\n");
// The 96 spaces belong to the entry. The same constant is the item to click and the text expected
// back, so spacing lost on the way shows up as a mismatch.
const QString kLongEntry = "вертикальный" + QString(96, u' ') + "Конвергенция сохранена, отсутствует";

void type_into(QWidget* dialog, const char* box, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(box);
    // For a missing box QVERIFY2 records the failure and returns from this helper alone; the
    // calling test runs on.
    QVERIFY2(edit, box);
    type_text(edit, text);
}

// Text1 as the document will get it.
QString composed(QWidget* dialog)
{
    // QPlainTextEdit returns its lines joined by a bare "\n", while the document and the expected
    // strings use "\r\n".
    QString text = dialog->findChild<QPlainTextEdit*>("Text1")->toPlainText();
    return text.replace("\n", CRLF);
}

// Pages forward until the list is on the page shown.
void show_page_of(QWidget* dialog, const char* list)
{
    // Pages count from 0 and frames from 1: List3 is on page 1 and so sits in Frame2.
    const int page = find_objective_list(list)->page;
    while (dialog->findChild<QFrame*>(QStringLiteral("Frame%1").arg(page + 1))->isHidden()) {
        auto* back = dialog->findChild<QPushButton*>("Command1");
        auto* forward = dialog->findChild<QPushButton*>("Command2");
        QTest::mouseClick(forward->isEnabled() ? forward : back, Qt::LeftButton);
    }
}

void pick(QWidget* dialog, const char* list, const QString& item)
{
    show_page_of(dialog, list);
    click_item(list_named(dialog, list), item);
}

// Runs body in the objective status dialog opened by the menu; the dialog is closed afterwards.
bool in_objective_dialog(MainWindow& w, std::function<void(QWidget*)> body)
{
    // The expectation is set up before the menu command, because the body has to run while the
    // modal dialog is open. The result tells whether the dialog came up, so callers wrap the call
    // in QVERIFY; otherwise a body that was not run could pass unnoticed.
    ModalExpectation dialog("obekt", std::move(body));
    trigger_menu(&w, "prot7");
    return dialog.opened();
}

QStringList visible_frames(QWidget* dialog)
{
    QStringList shown;
    for (int n = 1; n <= 4; ++n) {
        // isVisible() also needs the parents to be on screen, so this gives a useful answer only
        // while the dialog is open.
        if (dialog->findChild<QFrame*>(QStringLiteral("Frame%1").arg(n))->isVisible())
            shown << QStringLiteral("Frame%1").arg(n);
    }
    return shown;
}

// Packs the paging into one string: "Frame2 << >>" is the second page with both buttons enabled,
// and "--" stands for a disabled one. Two frames shown at once would appear as "Frame1,Frame2", so
// the comparison catches that too.
QString paging_state(QWidget* dialog)
{
    return visible_frames(dialog).join(",") + (dialog->findChild<QPushButton*>("Command1")->isEnabled() ? " <<" : " --")
        + (dialog->findChild<QPushButton*>("Command2")->isEnabled() ? " >>" : " --");
}

} // namespace

class ObjectiveStatusDialogTest : public QObject {
    Q_OBJECT
private slots:
    void entry_points_open_the_dialog_data();
    void entry_points_open_the_dialog();
    void opens_on_the_first_page_ready_for_the_vital_signs();
    void paging_stays_within_the_four_pages();
    void vital_sign_refusals_write_nothing();
    void breathing_and_circulation_quote_the_vital_signs();
    void picks_across_the_pages_compose_the_section();
    void headings_once_per_opening_and_again_after_reopening();
    void closing_without_entering_writes_nothing();
    void help_shows_the_objective_page();
};

// Qt Test pairs this with the test of the same name through the _data suffix and runs the test
// once per row.
void ObjectiveStatusDialogTest::entry_points_open_the_dialog_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("menu") << "prot7";
    QTest::newRow("toolbar") << "obektiv";
    QTest::newRow("section starter") << "List3";
}

// "Ввести" with an empty Text1 still writes the section heading.
void ObjectiveStatusDialogTest::entry_points_open_the_dialog()
{
    QFETCH(QString, way);
    Sandbox sb;
    auto w = shown_window(sb);
    QString before;
    // The starter list has to be brought up first. The document is read after that command, so
    // that whatever it wrote is not counted as part of the section; for the other two ways the
    // starting text is empty.
    if (way == "List3") {
        trigger_menu(w.get(), "prot12"); // shows the section starters
        before = w->get_document_text();
    }
    QString caption;
    // Both lambdas' captures are locals of the test, and the expectation must exist before any of
    // the three branches opens the dialog.
    ModalExpectation dialog("obekt", [&](QWidget* d) {
        caption = d->windowTitle();
        click(d, "Command4");
    });
    if (way == "prot7")
        trigger_menu(w.get(), way);
    else if (way == "obektiv")
        w->dispatch_toolbar_key(way);
    else
        click_item(list_named(w.get(), "List3"), "Объективно");
    QVERIFY(dialog.opened());
    QCOMPARE(caption, QString("Объективно"));
    QCOMPARE(w->get_document_text(), before + CRLF + "Объективно" + CRLF);
}

void ObjectiveStatusDialogTest::opens_on_the_first_page_ready_for_the_vital_signs()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QString state, focus_order;
    QStringList boxes;
    QVERIFY(in_objective_dialog(*w, [&](QWidget* d) {
        state = paging_state(d);
        for (const char* name : {"Text2", "Text3", "Text4", "Text5"})
            boxes << d->findChild<QLineEdit*>(name)->text();
        // The fifth string is Text1, so the comparison also proves that nothing has been gathered
        // yet.
        boxes << composed(d);
        for (int n = 0; n < 4; ++n) {
            // The focus is read before Tab is pressed, so the first name is the box focused on
            // opening and the other three are the tab order after it.
            QWidget* focus = d->focusWidget();
            focus_order += (focus ? focus->objectName() : QString("none")) + " ";
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }));
    QCOMPARE(state, QString("Frame1 -- >>"));
    QCOMPARE(boxes, QStringList({"", "", "", "", ""}));
    QCOMPARE(focus_order, QString("Text2 Text3 Text4 Text5 "));
}

void ObjectiveStatusDialogTest::paging_stays_within_the_four_pages()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QStringList states;
    QVERIFY(in_objective_dialog(*w, [&](QWidget* d) {
        // Three steps forward reach Frame4, and a fourth click must change nothing; the way back
        // ends the same way at Frame1. That makes eight recorded states.
        for (int n = 0; n < 3; ++n) {
            click(d, "Command2");
            states << paging_state(d);
        }
        click(d, "Command2"); // disabled: stays on the last page
        states << paging_state(d);
        for (int n = 0; n < 3; ++n) {
            click(d, "Command1");
            states << paging_state(d);
        }
        click(d, "Command1");
        states << paging_state(d);
    }));
    QCOMPARE(states,
             QStringList({"Frame2 << >>", "Frame3 << >>", "Frame4 << --", "Frame4 << --", "Frame3 << >>", "Frame2 << >>",
                          "Frame1 -- >>", "Frame1 -- >>"}));
}

// After each refusal the focus waits in the box that was missing, so the next keys land there.
void ObjectiveStatusDialogTest::vital_sign_refusals_write_nothing()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QStringList messages, focused;
    QString text;
    QVERIFY(in_objective_dialog(*w, [&](QWidget* d) {
        // Clicks an entry that must be refused and records the message as "title|message" together
        // with the box holding the focus. The page is turned outside message_text_of, so only the
        // click on the entry is watched for a message.
        auto refuse = [&](const char* list, const QString& item) {
            show_page_of(d, list);
            messages << message_text_of([&] { click_item(list_named(d, list), item); });
            focused << (d->focusWidget() ? d->focusWidget()->objectName() : QString("none"));
        };
        refuse("List13", "везикулярное");
        // Typing goes to whatever has the focus, not to a box chosen by name, so the later
        // refusals depend on the focus having landed in the right place.
        type_text(d->focusWidget(), "18");
        // With the lower pressure already filled in, the third refusal can only be about the upper
        // one.
        type_into(d, "Text5", "80");
        refuse("List3", "ясные");
        type_text(d->focusWidget(), "72");
        refuse("List3", "ясные");
        type_text(d->focusWidget(), "120");
        // Now the upper pressure is present and the lower one missing. The message is the same as
        // before, so only the focus, Text5 instead of Text4, tells the two cases apart.
        d->findChild<QLineEdit*>("Text5")->clear();
        refuse("List3", "ритмичные");
        text = composed(d);
        click(d, "Command4");
    }));
    QCOMPARE(messages,
             QStringList({"ЧДД не введён|Введите ЧДД", "ЧСС не введён|Введите ЧСС", "АД не введено|Введите АД",
                          "АД не введено|Введите АД"}));
    QCOMPARE(focused, QStringList({"Text2", "Text3", "Text4", "Text5"}));
    QCOMPARE(text, QString());
    // Command4 still writes the section heading although no click was accepted.
    QCOMPARE(w->get_document_text(), CRLF + "Объективно" + CRLF);
}

// A refused click sets no heading flag: the first accepted click writes the heading.
void ObjectiveStatusDialogTest::breathing_and_circulation_quote_the_vital_signs()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QVERIFY(in_objective_dialog(*w, [&](QWidget* d) {
        // The click comes before the rate is typed and is refused; message_text_of deals with the
        // message box and its text is not needed here.
        message_text_of([&] { pick(d, "List13", "везикулярное"); });
        type_into(d, "Text2", "18");
        pick(d, "List13", "везикулярное");
        pick(d, "List13", "хрипов нет");
        message_text_of([&] { pick(d, "List3", "ясные"); });
        type_into(d, "Text3", "72");
        type_into(d, "Text4", "120");
        type_into(d, "Text5", "80");
        pick(d, "List3", "ясные");
        pick(d, "List3", "ритмичные");
        click(d, "Command4");
    }));
    // The section heading ends with a line break and the system heading begins with one, hence two
    // in a row. The rate follows "везикулярное", while pulse and pressure follow "ритмичные". The
    // letters of "ЧCC" must match the recipe exactly, lookalikes included.
    QCOMPARE(w->get_document_text(),
             CRLF + "Объективно" + CRLF + CRLF + "Система дыхания" + CRLF
                 + "В лёгких дыхание везикулярное, ЧДД 18 в мин, хрипов нет. " + CRLF + "Система кровообращения" + CRLF
                 + "Сердечные тоны ясные, ритмичные, ЧCC 72 в мин, АД 120 / 80.");
}

void ObjectiveStatusDialogTest::picks_across_the_pages_compose_the_section()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QString text;
    QVERIFY(in_objective_dialog(*w, [&](QWidget* d) {
        // The picks run in page order, from List12 on the first page to List7 on the last, so
        // show_page_of only has to move forward.
        pick(d, "List12", "удовлетворительное");
        pick(d, "List1", "физиологической окраски");
        pick(d, "List1", "сухие");
        pick(d, "List4", "безболезненные");
        pick(d, "List5", "живот");
        pick(d, "List5", "не вздут");
        pick(d, "List6", "диурез");
        pick(d, "List6", "в норме");
        pick(d, "List11", "Суставы ");
        pick(d, "List11", "не изменены");
        pick(d, "List10", kLongEntry);
        // Two entries differing by one space take different separators: the one with two spaces is
        // followed by "; ", the one with a single space by a blank that leads on to "сохранены".
        pick(d, "List10", "сухожильные  рефлексы");
        pick(d, "List10", "сухожильные рефлексы");
        pick(d, "List10", "сохранены");
        pick(d, "List10", "D<S  ");
        pick(d, "List9", "Слух без отклонения");
        pick(d, "List7", "зрачки D=S");
        // Read before Command4, so that the dialog's text and the document can be checked
        // separately against the same expected string.
        text = composed(d);
        click(d, "Command4");
    }));
    const QString expected = "Состояние удовлетворительное. Кожные покровы физиологической окраски, сухие; " + CRLF
        + "Лимфатическая система" + CRLF + "Лимфатические узлы безболезненные, " + CRLF + "Система пищеварения" + CRLF
        + "живот не вздут, " + CRLF + "Система мочеотделения" + CRLF + "диурез в норме; " + CRLF
        + "Костно-мышечная система" + CRLF + "Суставы  не изменены, " + CRLF + "Нервная система" + CRLF + kLongEntry
        + "; сухожильные  рефлексы; сухожильные рефлексы сохранены; D<S  ; " + CRLF + "Органы слуха" + CRLF
        + "Слух без отклонения. " + CRLF + "Органы зрения" + CRLF + "зрачки D=S. ";
    QCOMPARE(text, expected);
    QCOMPARE(w->get_document_text(), CRLF + "Объективно" + CRLF + expected);
}

// Emptying Text1 by hand does not bring a heading back; a new opening does.
void ObjectiveStatusDialogTest::headings_once_per_opening_and_again_after_reopening()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QStringList texts;
    QVERIFY(in_objective_dialog(*w, [&](QWidget* d) {
        pick(d, "List7", "зрачки D=S");
        pick(d, "List7", "зрачки D=S");
        texts << composed(d);
        auto* text1 = d->findChild<QPlainTextEdit*>("Text1");
        text1->setFocus();
        // Empties the box through the keyboard, as a user would, while the dialog's record of
        // written headings stays as it is.
        QTest::keyClick(text1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text1, Qt::Key_Delete);
        pick(d, "List7", "Отмечается близорукость");
        texts << composed(d);
        click(d, "Command4");
    }));
    QVERIFY(in_objective_dialog(*w, [&](QWidget* d) {
        // Taken before any pick: the second opening starts with an empty Text1.
        texts << composed(d);
        pick(d, "List7", "Отмечается близорукость");
        texts << composed(d);
        click(d, "Command4");
    }));
    const QString heading = CRLF + "Органы зрения" + CRLF;
    QCOMPARE(texts,
             QStringList({heading + "зрачки D=S. зрачки D=S. ", "Отмечается близорукость, ", "",
                          heading + "Отмечается близорукость, "}));
    // The first section has no system heading because Text1 was emptied by hand; the second
    // opening adds its own section after it, heading included.
    QCOMPARE(w->get_document_text(),
             CRLF + "Объективно" + CRLF + "Отмечается близорукость, " + CRLF + "Объективно" + CRLF + heading
                 + "Отмечается близорукость, ");
}

void ObjectiveStatusDialogTest::closing_without_entering_writes_nothing()
{
    Sandbox sb;
    auto w = shown_window(sb);
    w->set_document_text("Было.");
    // A pick is made first, so there is text that could be written by mistake. The first opening
    // is left through Command3, the second without naming a button.
    QVERIFY(in_objective_dialog(*w, [&](QWidget* d) {
        pick(d, "List12", "тяжёлое");
        close_without_entering(d, "Command3");
    }));
    bool stayed_open = false;
    QVERIFY(in_objective_dialog(*w, [&](QWidget* d) {
        pick(d, "List12", "тяжёлое");
        QTest::keyClick(d, Qt::Key_Escape); // no way out of a dialog that holds a text
        // Must be sampled inside the body, since afterwards the dialog is closed in any case.
        stayed_open = d->isVisible();
        close_without_entering(d);
    }));
    QVERIFY(stayed_open);
    QCOMPARE(w->get_document_text(), QString("Было."));
}

void ObjectiveStatusDialogTest::help_shows_the_objective_page()
{
    Sandbox sb;
    auto w = shown_window(sb);
    QString title;
    QVERIFY(in_objective_dialog(*w, [&](QWidget* d) {
        // A second expectation nested in the first, because help opens while the objective dialog
        // is still up. Text2 is looked up in the help window, not in the dialog, where the same
        // name is a vital sign box.
        ModalExpectation help("help", [&](QWidget* h) { title = h->findChild<QLineEdit*>("Text2")->text(); });
        click(d, "Command5");
        QVERIFY(help.opened());
    }));
    QCOMPARE(title, QString("Объективно"));
}

QTEST_MAIN(ObjectiveStatusDialogTest)
#include "tst_objective_status_dialog.moc"
