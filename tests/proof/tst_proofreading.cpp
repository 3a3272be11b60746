// The proofreader in the widgets: the underlines of the document and of the composition boxes,
// the context menu, the check panel, the tidied appends and the printed copy.
#include "../app/panel_driving.h"
#include "app/dates.h"
#include "composition_root.h"
#include "proof/proofreading.h"
#include "support/test_support.h"
#include "widgets/composition_box.h"
#include "wordout/print_document.h"
#include "wordout/recording_word_output.h"
#include "wordout/word_output_commands.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeWidget>
#include <QtTest>

using namespace kovir;
using namespace kovir::test;

namespace {

// "line: underlined text (wave|dots)" for every underline of the document, in order.
QStringList underlines(QTextDocument* document)
{
    // Reads the formats laid over each block's layout, not the character formats of the text
    // itself. Such formats are display only, which is why they add no undo step.
    QStringList found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
            // Whatever is not a wave counts as dots, so a third underline style would also be
            // reported as "dots".
            const bool wave = r.format.underlineStyle() == QTextCharFormat::WaveUnderline;
            // Blocks count from 0 and the report from 1; r.start counts from the start of its
            // block. The last two values go in with one arg() call, so a "%3" inside the
            // underlined text would not be taken for a placeholder.
            found << QStringLiteral("%1: «%2» %3")
                         .arg(block.blockNumber() + 1)
                         .arg(block.text().mid(r.start, r.length),
                              wave ? QStringLiteral("wave") : QStringLiteral("dots"));
        }
    }
    return found;
}

// The window must have a Proofreading child, as the result of findChild() is dereferenced
// unchecked.
Proofreading& proofreading_of(MainWindow& w)
{
    return *w.findChild<Proofreading*>();
}

// A window whose dictionary is read, with the document set after that, so every line is checked.
std::unique_ptr<MainWindow> ready_window(Sandbox& sb, const QString& text = {})
{
    // The window uses the sandbox, so sb has to outlive the pointer returned: the tests declare it
    // first.
    auto w = sb.main_window();
    // Without a dictionary the helper only warns, and the test then fails at its own comparison
    // with the reason already in the log.
    if (!proofreading_of(*w).wait_for_spelling())
        qWarning("no Russian dictionary: %s", qPrintable(proofreading_of(*w).problem()));
    if (!text.isEmpty())
        w->set_document_text(text);
    return w;
}

// Puts the cursor one character into the first occurrence, with nothing selected. In kSlips
// "меется" starts at 16, so the cursor stands at 17, clearly inside the word. The word has to be
// in the text.
QTextCursor cursor_in(QPlainTextEdit* edit, const QString& word)
{
    QTextCursor c = edit->document()->find(word);
    c.setPosition(c.selectionStart() + 1);
    return c;
}

// The texts of the menu's items above Qt's own (a separator is "-").
QStringList leading_items(QMenu& menu, int count)
{
    // A menu with fewer than count actions gives a shorter list, which then fails the comparison.
    // Greyed items are marked " (off)" so that a heading can be told from a command.
    QStringList texts;
    for (QAction* a : menu.actions().mid(0, count))
        texts << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
    return texts;
}

// Returns the first action with exactly this text, or null. The tests trigger the result straight
// away, so the item has to be there.
QAction* item_named(QMenu& menu, const QString& text)
{
    for (QAction* a : menu.actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// The panel is a window of its own, so it is sought among the top-level widgets and not under the
// main window. A hidden panel counts as none, whether or not it still exists.
QWidget* check_panel()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("prov") && w->isVisible())
            return w;
    }
    return nullptr;
}

// One string for each row, its four columns joined by " | ": line, text, what is wrong,
// suggestion.
QStringList panel_rows(QWidget* panel)
{
    auto* list = panel->findChild<QTreeWidget*>("List1");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(QStringLiteral(" | "));
    }
    return rows;
}

// Three slips over two lines: "меется", the blank before the comma, and "тербинафин", a drug name
// the dictionary lacks. Several tests rely on these being all there is to find, and in this order.
const QString kSlips = QStringLiteral("Живот не вздут, меется склонность к диарее\r\n"
                                      "Границы четкие , перифокальный рост отсутствует. Назначен тербинафин");

} // namespace

// Each test makes its own Sandbox, so words added to the department's dictionary, skipped words
// and settings do not carry over to the next one.
class TestProofreading : public QObject {
    Q_OBJECT

private slots:
    // Red waves under misspellings, blue dots under typography slips; neither text nor undo changes.
    void slips_are_underlined_and_nothing_else_changes()
    {
        Sandbox sb;
        sb.current.patient_name = QStringLiteral("Шварценеггер Эльдарбек");
        auto w = ready_window(sb);
        QTextDocument* doc = w->document_edit()->document();
        w->set_document_text(kSlips + QStringLiteral("\r\nБольной Шварценеггер Эльдарбек, Hb 135 г/л"));
        // Counted after the text is set, since only steps added by the checking matter here.
        const int steps = doc->availableUndoSteps();
        QCOMPARE(underlines(doc), (QStringList{"1: «меется» wave", "2: « » dots", "2: «тербинафин» wave"}));
        // A second look at an unchanged text must leave the same underlines, neither dropped nor
        // doubled. QTRY_COMPARE lets the event loop run, so rechecking that is put off gets its
        // turn.
        proofreading_of(*w).look_for_changes();
        QTRY_COMPARE(underlines(doc), (QStringList{"1: «меется» wave", "2: « » dots", "2: «тербинафин» wave"}));
        QCOMPARE(doc->availableUndoSteps(), steps);
        QCOMPARE(w->get_document_text(), kSlips + QStringLiteral("\r\nБольной Шварценеггер Эльдарбек, Hb 135 г/л"));
    }

    // A word half typed is no slip: it is underlined once the doctor leaves it.
    void the_word_being_typed_waits()
    {
        Sandbox sb;
        auto w = ready_window(sb);
        w->show();
        QPlainTextEdit* edit = w->document_edit();
        // A widget has keyboard focus only in the active window, so the window is activated before
        // setFocus(), and the focus is waited for before any key is sent.
        QApplication::setActiveWindow(w.get());
        edit->setFocus();
        QVERIFY(QTest::qWaitFor([edit] { return edit->hasFocus(); }));
        type_text(edit, QStringLiteral("Живот не вздут, меется"));
        // "меется" is the last word and the cursor stands right at its end, so it still counts as
        // being typed.
        QCOMPARE(underlines(edit->document()), QStringList());
        // The blank ends "меется", which is now underlined, and "склоность" takes its place as the
        // word in progress.
        type_text(edit, QStringLiteral(" склоность"));
        QCOMPARE(underlines(edit->document()), QStringList{"1: «меется» wave"});
        // The text does not change here, only the cursor moves. Leaving the word has to be enough
        // to get it checked.
        edit->moveCursor(QTextCursor::Start);
        QCOMPARE(underlines(edit->document()), (QStringList{"1: «меется» wave", "1: «склоность» wave"}));
        // A dialog's append is checked whole, wherever the cursor stands.
        edit->moveCursor(QTextCursor::End);
        // The leading blank keeps the phrase a word of its own; without it the text would run on
        // from "склоность".
        w->append_to_document(QStringLiteral(" болелненные"));
        QCOMPARE(underlines(edit->document()),
                 (QStringList{"1: «меется» wave", "1: «склоность» wave", "1: «болелненные» wave"}));
    }

    // Each correction is undone before the next step, so every menu is asked for on the text of
    // kSlips. The word added and the word skipped stay accepted, which is why the expected
    // underlines shrink from step to step.
    void the_menu_offers_corrections_skip_and_the_department()
    {
        Sandbox sb;
        auto w = ready_window(sb, kSlips);
        QPlainTextEdit* edit = w->document_edit();
        Proofreading& proofreading = proofreading_of(*w);

        // context_menu() hands over a menu that has not been shown, so its items can be read and
        // triggered without a popup blocking the test.
        std::unique_ptr<QMenu> menu = proofreading.context_menu(edit, cursor_in(edit, QStringLiteral("меется")));
        // Nine items: five corrections, a separator, the two commands for the word, and the
        // separator before Qt's own items.
        QCOMPARE(leading_items(*menu, 9),
                 (QStringList{"имеется", "смеется", "мелется", "мечется", "мается", "-", "Пропустить",
                              "Добавить в словарь отделения", "-"}));
        item_named(*menu, QStringLiteral("имеется"))->trigger();
        // replace() changes the string it is called on, so it works on a copy of kSlips.
        QCOMPARE(w->get_document_text(), QString(kSlips).replace("меется", "имеется"));
        // The correction must be one undo step: a single undo has to give back the text exactly.
        edit->undo();
        QCOMPARE(w->get_document_text(), kSlips);

        menu = proofreading.context_menu(edit, cursor_in(edit, QStringLiteral("тербинафин")));
        item_named(*menu, QStringLiteral("Добавить в словарь отделения"))->trigger();
        // The whole file is compared: one word in UTF-8, ended by CRLF, with nothing before it.
        QCOMPARE(bytes_of(QDir(sb.data_folder()).filePath("Док/Словарь.txt")), QByteArray("тербинафин\r\n"));
        QTRY_COMPARE(underlines(edit->document()), (QStringList{"1: «меется» wave", "2: « » dots"}));

        menu = proofreading.context_menu(edit, cursor_in(edit, QStringLiteral("меется")));
        item_named(*menu, QStringLiteral("Пропустить"))->trigger();
        // Skipping clears the underline only. The text is compared next to show that it stayed as
        // it was.
        QTRY_COMPARE(underlines(edit->document()), QStringList{"2: « » dots"});
        QCOMPARE(w->get_document_text(), kSlips);

        // cursor_in() would land between the blank and the comma. Here the cursor is set just
        // before the blank, at the start of the slip.
        QTextCursor at_space = edit->document()->find(QStringLiteral(" ,"));
        at_space.setPosition(at_space.selectionStart());
        menu = proofreading.context_menu(edit, at_space);
        // A typography slip has a greyed heading that says what is wrong, then the fix. The two
        // commands for words are not offered.
        QCOMPARE(leading_items(*menu, 3), (QStringList{"Пробел перед знаком препинания (off)", "Убрать пробел", "-"}));
        item_named(*menu, QStringLiteral("Убрать пробел"))->trigger();
        QCOMPARE(w->get_document_text(), QString(kSlips).replace("четкие ,", "четкие,"));
        edit->undo();
        QCOMPARE(w->get_document_text(), kSlips);

        // A word the proofreader has nothing against gets Qt's own menu only.
        menu = proofreading.context_menu(edit, cursor_in(edit, QStringLiteral("Живот")));
        // Compared by count with a fresh standard menu, so an extra item or a stray separator
        // would show.
        QCOMPARE(menu->actions().size(), edit->createStandardContextMenu()->actions().size());
    }

    // Another copy of the program on the same data folder accepts the word at its next look.
    void a_word_added_in_one_window_is_accepted_in_another()
    {
        Sandbox sb;
        auto first = ready_window(sb, kSlips);
        // The second window gets a case and a run state of its own and shares only the store and
        // the data folder. Both are declared before the window, so they outlive it.
        CurrentCase other_case;
        RunState other_state;
        auto second = create_main_window(*sb.store, other_case, other_state, sb.data_folder());
        QVERIFY(proofreading_of(*second).wait_for_spelling());
        second->set_document_text(QStringLiteral("Назначен тербинафин"));
        // The word has to be flagged first, or the empty list at the end would prove nothing.
        QCOMPARE(underlines(second->document_edit()->document()), QStringList{"1: «тербинафин» wave"});

        // The word is added through the first window only. Nothing is called on the second, so the
        // dictionary file is the way the word can reach it.
        QPlainTextEdit* edit = first->document_edit();
        auto menu = proofreading_of(*first).context_menu(edit, cursor_in(edit, QStringLiteral("тербинафин")));
        item_named(*menu, QStringLiteral("Добавить в словарь отделения"))->trigger();
        // The second window's own look, every two seconds, finds the word.
        QTRY_COMPARE_WITH_TIMEOUT(underlines(second->document_edit()->document()), QStringList(), 10000);
    }

    // A dialog's composition box is underlined like the document.
    void composition_boxes_are_underlined()
    {
        Sandbox sb;
        auto w = ready_window(sb);
        w->show();
        // Filled inside the dialog and compared after it has closed: the box is there only while
        // the dialog is open, and a QCOMPARE in the lambda would leave only the lambda.
        QStringList found;
        ModalExpectation dialog("anamnes", [&](QWidget* d) {
            auto* box = d->findChild<CompositionBox*>("Text1");
            box->set_text(QStringLiteral("Лечился без зффекта ,"));
            found = underlines(box->document());
            // Closed without entering, so the sample text is not put into the document.
            close_without_entering(d, "Command13");
        });
        trigger_menu(w.get(), "prot6");
        QVERIFY(dialog.opened());
        // Here the comma ends the text and the dots cover the blank and the comma together. In
        // kSlips, where the sentence goes on, they cover the blank alone.
        QCOMPARE(found, (QStringList{"1: «зффекта» wave", "1: « ,» dots"}));
    }

    // The steps build on one another: three rows at the start, two after the first fix, five after
    // the append, one after the fix of all the rest.
    void the_panel_lists_shows_and_fixes()
    {
        Sandbox sb;
        auto w = ready_window(sb, kSlips);
        w->show();
        QPlainTextEdit* edit = w->document_edit();
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_F7);
        QWidget* panel = check_panel();
        QVERIFY(panel);
        // The doctor must be able to write on while the panel is open, as the append further down
        // does.
        QVERIFY(!panel->isModal());
        // A misspelling is shown as the word alone. A typography slip is shown with the words
        // around it, cut with "…", since a lone blank would say nothing in the list.
        QCOMPARE(panel_rows(panel),
                 (QStringList{"1 | меется | Нет в словаре | имеется",
                              "2 | Границы четкие , перифокальный рост… | Пробел перед знаком препинания | "
                              "Границы четкие, перифокальный рост…",
                              "2 | тербинафин | Нет в словаре | щербина"}));

        // A click shows the slip in the document.
        auto* list = panel->findChild<QTreeWidget*>("List1");
        // Making the row current stands in for the click: the panel has to follow the current row,
        // however it was reached.
        list->setCurrentItem(list->topLevelItem(2));
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("тербинафин"));
        list->setCurrentItem(list->topLevelItem(1));
        // List2 holds the fixes offered for the current row.
        QCOMPARE(items(panel->findChild<QListWidget*>("List2")), QStringList{"Убрать пробел"});
        // Back to the first row, because Command1 below fixes the slip of the current row.
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("меется"));

        click(panel, "Command1");
        QCOMPARE(w->get_document_text(), QString(kSlips).replace("меется", "имеется"));
        QCOMPARE(panel_rows(panel).size(), 2);

        // The doctor writes on: the list follows the document.
        w->append_to_document(QStringLiteral("\r\nпациэнт ,"));
        // Two rows are left from before, so "пациэнт ," brings three. The list catches up after
        // the append, hence the wait.
        QTRY_COMPARE(panel_rows(panel).size(), 5);

        // Every typography slip and "пациэнт", whose one correction is a letter away; "тербинафин"
        // stays: Hunspell's only guess, "щербина", is another word.
        click(panel, "Command2");
        // Both commas are put right in one click: the one inside the sentence only loses its
        // blank, while the one that ends the text becomes a full stop. "имеется" is there from
        // Command1.
        QCOMPARE(w->get_document_text(),
                 QStringLiteral("Живот не вздут, имеется склонность к диарее\r\n"
                                "Границы четкие, перифокальный рост отсутствует. Назначен тербинафин\r\n"
                                "пациент."));
        QCOMPARE(panel_rows(panel), QStringList{"2 | тербинафин | Нет в словаре | щербина"});
        // One step brings the whole text back.
        edit->undo();
        // The step undone is that of Command2 alone: "имеется", fixed earlier by Command1, stays.
        QCOMPARE(w->get_document_text(), QString(kSlips).replace("меется", "имеется") + QStringLiteral("\r\nпациэнт ,"));
        click(panel, "Command3");
        QVERIFY(!check_panel());
    }

    // Off by default, the text stays as the recipes write it; on, each append is tidied, one step each.
    void appended_phrases_are_tidied_when_asked()
    {
        Sandbox sb;
        {
            // This window lives in a block of its own, so it is gone before the next one is made,
            // and the next can know the setting only from what was stored.
            auto w = sb.main_window();
            QAction* item = w->findChild<QAction*>("prot21");
            QVERIFY(item->isCheckable());
            QVERIFY(!item->isChecked());
            // The phrase has a missing blank after "(а)" and a trailing "; ". With the setting off
            // both must come through unchanged.
            w->append_to_document(QStringLiteral("\r\nПоступил(а)с жалобами на зуд; "));
            QCOMPARE(w->get_document_text(), QStringLiteral("\r\nПоступил(а)с жалобами на зуд; "));
            item->trigger();
            QVERIFY(item->isChecked());
            // Read through a reopened store, to show that the choice was written and not merely
            // held in memory.
            QCOMPARE(sb.reopen_store()->get_setting("Settings", "tidy_appends"), QStringLiteral("1"));
        }
        auto w = sb.main_window();
        QVERIFY(w->findChild<QAction*>("prot21")->isChecked());
        QTextDocument* doc = w->document_edit()->document();
        // Four appends, each tidied against the text already there. The second starts with a blank
        // although the first ended with one, the third starts a new line after "сыпь; ", and the
        // fourth starts with a small letter after a full stop.
        for (const char* phrase : {"\r\nПоступил(а)с жалобами на зуд; ", " сыпь; ", "\r\nСостояние удовлетворительное. ",
                                   "кожные покровы бледные , сухие"})
            w->append_to_document(QString::fromUtf8(phrase));
        // One blank is left between "зуд;" and "сыпь", the "; " before the new line has become a
        // full stop, and "кожные" has got its capital. The last phrase gets no full stop, as more
        // may follow it.
        QCOMPARE(w->get_document_text(),
                 QStringLiteral("\r\nПоступил(а) с жалобами на зуд; сыпь.\r\n"
                                "Состояние удовлетворительное. Кожные покровы бледные, сухие"));
        doc->undo();
        QCOMPARE(w->get_document_text(),
                 QStringLiteral("\r\nПоступил(а) с жалобами на зуд; сыпь.\r\n"
                                "Состояние удовлетворительное. "));
        // The third append also changed the end of the line above, "сыпь; " to "сыпь.". Its undo
        // step has to take back both, so the semicolon returns.
        doc->undo();
        QCOMPARE(w->get_document_text(), QStringLiteral("\r\nПоступил(а) с жалобами на зуд; сыпь; "));
        w->findChild<QAction*>("prot21")->trigger();
        // Switching off stores "0" and does not remove the key.
        QCOMPARE(sb.reopen_store()->get_setting("Settings", "tidy_appends"), QStringLiteral("0"));
        w->append_to_document(QStringLiteral(" боль ;"));
        // The phrase is added as it is: its leading blank meets the trailing one and makes two,
        // and the blank before the semicolon stays.
        QCOMPARE(w->get_document_text(), QStringLiteral("\r\nПоступил(а) с жалобами на зуд; сыпь;  боль ;"));
    }

    // The printed copy is the document as it stands, slips and all.
    void the_print_takes_the_document_as_it_stands()
    {
        Sandbox sb;
        auto w = ready_window(sb, kSlips);
        // The print lets its output go at the end: what it was told is kept as it goes.
        struct Kept : RecordingWordOutput {
            // Points to the test's own list, which must outlive the output; printed is declared
            // before the print starts.
            QStringList* calls_made;
            explicit Kept(QStringList* calls) : calls_made(calls) { }
            // The calls are copied out in the destructor, the last moment they can be read: the
            // base part, which holds them, is destroyed right after.
            ~Kept() override { *calls_made = calls(); }
        };
        QStringList printed;
        // The print is given a function that makes its output, so the recorder takes the place of
        // Word and the rest of the printing runs as usual.
        print_to_word(w->context(), w.get(),
                      [&](const QString&, const QString&) { return std::make_unique<Kept>(&printed); });
        // The yardstick: the same store, case and date, but with kSlips passed directly, so any
        // correction made on the way to the print would make the two lists differ.
        RecordingWordOutput plain;
        print_document(plain, *sb.store, sb.current, kSlips, short_date(QDate::currentDate()));
        // Two empty lists would be equal as well, so the print must first be shown to have written
        // something.
        QVERIFY(!printed.isEmpty());
        QCOMPARE(printed, plain.calls());
    }
};

// Makes main() with a QApplication, which the widgets need. The moc include comes after the class
// because the class is defined in this .cpp.
QTEST_MAIN(TestProofreading)
#include "tst_proofreading.moc"
