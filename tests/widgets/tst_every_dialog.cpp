// What every dialog shares, tried in each one as the doctor reaches it from the main window: a
// composed text is not lost to one key, Enter presses the focused button, and a one-line box keeps
// a pasted value on one line.

#include "sections/anamnesis_driving.h"
#include "sections/laboratory_forms.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>

using namespace kovir;
using namespace kovir::test;

namespace {

// How a dialog is reached: a step in the main window, or in the dialog that opens it.
struct Route {
    // The name under which the route is looked up and by which the opened dialog is recognised.
    QString dialog;
    QString parent; // empty: the main window
    QString step; // "menu:<item>", "exam:<entry of List20>", "click:<button>", "pick:<list>:<entry>"
};

// The table is a function-local static returned by reference, so begin() and end() taken from
// separate calls belong to the same vector, and iterators into it stay valid.
const std::vector<Route>& routes()
{
    static const std::vector<Route> table = {
        {"vrach", "", "menu:prot3"},
        {"bolnoy", "", "menu:prot4"},
        {"taym", "bolnoy", "click:Option2"},
        {"anamnes", "", "menu:prot6"},
        {"lech", "anamnes", "click:Command14"},
        {"obekt", "", "menu:prot7"},
        {"sl", "", "menu:prot8"},
        {"status1", "sl", "pick:List2:папул"},
        {"an_kr", "", "exam:Общий ан.крови"},
        {"bio", "", "exam:Биохимия крови"},
        {"mocha", "", "exam:Общий ан.мочи"},
        {"obs", "", "exam:RW"},
        {"galob_add", "", "menu:bd5"},
        {"otchet", "", "menu:s3"},
    };
    return table;
}

// Splits the step at its colons: "pick:List2:папул" gives the kind, the list and the entry. A name
// containing a colon would be cut short. Menu and examination steps go through the main window;
// clicks and picks act in the dialog passed as from.
void take_step(MainWindow& w, QWidget* from, const QString& step)
{
    const QStringList parts = step.split(':');
    if (parts[0] == "menu") {
        trigger_menu(&w, parts[1]);
    } else if (parts[0] == "exam") {
        // The menu item is triggered only while the panel is hidden; the list it contains is
        // needed for the click that follows.
        if (!w.examinations_panel()->isVisible())
            trigger_menu(&w, "prot9");
        click_item(w.examination_list(), parts[1]);
    } else if (parts[0] == "click") {
        click_control(from, qPrintable(parts[1]));
    } else {
        // Any kind not matched above is treated as a pick, so a new kind of step needs its own
        // branch before this one.
        auto* list = control<QListWidget>(from, qPrintable(parts[1]));
        QVERIFY(list);
        bring_to_front(list);
        click_item(list, parts[2]);
    }
}

// Runs action in the dialog, reached along its route; false when it never opened. The dialogs on
// the way are left without entering anything.
bool in_dialog(MainWindow& w, const QString& name, const std::function<void(QWidget*)>& action)
{
    // Nested dialogs are reached by recursion. For "taym" the route names "bolnoy" as parent, so
    // the call repeats for "bolnoy" with open_from as its action; that one opens from the main
    // window, and inside it open_from clicks Option2 and runs the caller's action in "taym".
    const auto route = std::find_if(routes().begin(), routes().end(), [&](const Route& r) { return r.dialog == name; });
    if (route == routes().end())
        return false;
    // Set from inside the handler through a reference. That works because the steps and handlers
    // run before this function returns.
    bool opened = false;
    auto open_from = [&](QWidget* from) {
        // The expectation must exist before the step is taken, since opening a modal dialog blocks
        // the step until that dialog closes.
        ModalExpectation dialog(name, [&](QWidget* d) {
            opened = true;
            action(d);
        });
        take_step(w, from, route->step);
    };
    if (route->parent.isEmpty())
        open_from(&w);
    else if (!in_dialog(w, route->parent, open_from))
        return false;
    // Reaching the parent is not enough: if the parent opened but the wanted dialog did not, this
    // is still false.
    return opened;
}

// The question before a composed text is lost, if it comes: "<caption>|<text>", answered with answer.
QString asked_on(const std::function<void()>& act, const char* answer)
{
    QString asked;
    // Lives only as long as this call, so the next question is met by its own handler with its own
    // answer. If no question comes, the result stays empty.
    ModalExpectation question("unentered_question", [&](QWidget* box) {
        asked = box->windowTitle() + "|" + static_cast<QMessageBox*>(box)->text();
        click(box, answer);
    });
    act();
    return asked;
}

// A one-line box named as the doctor knows it: an edit field of a combo carries the combo's name.
QString name_of(const QLineEdit* box)
{
    // The inner edit of a combo is its direct child, so looking one level up is enough. Other
    // boxes answer with their own name.
    const QWidget* parent = box->parentWidget();
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const SimpleCombo*>(parent))
        return parent->objectName();
    return box->objectName();
}

QStringList lab_boxes(const LabForm& form)
{
    // The three combos are common to the laboratory forms; the rest comes from the form's field
    // table, so a field added there is expected in the paste test without touching this list.
    QStringList names{"Combo1", "Combo2", "Combo3"};
    for (const LabField& field : form.fields)
        names << QLatin1String(field.box);
    // Sorted as strings, the order in which the paste test compares the names.
    names.sort();
    return names;
}

} // namespace

// Each row starts with its own sandbox and main window, so nothing entered in one dialog reaches
// the next. Checks inside a dialog's handler leave only that handler, so the results are carried
// out in locals and compared after the dialog has closed.
class TestEveryDialog : public QObject {
    Q_OBJECT

private slots:
    // Esc does nothing where a text is composed; "Закрыть" and the close box ask before a text not
    // yet entered is lost ("Нет" stays, "Да" closes and writes nothing); an empty one closes at once.
    void composed_text_asks_before_it_is_lost_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("box"); // where the doctor writes
        QTest::addColumn<QString>("close"); // its "Закрыть"; empty: the close box only
        QTest::newRow("anamnes") << "anamnes"
                                 << "Text1"
                                 << "Command13";
        // No button is named here, so the closing goes through the window's close box instead.
        QTest::newRow("lech") << "lech"
                              << "Text2"
                              << "";
        QTest::newRow("obekt") << "obekt"
                               << "Text1"
                               << "Command3";
        QTest::newRow("sl") << "sl"
                            << "Text1"
                            << "Command2";
        QTest::newRow("status1") << "status1"
                                 << "Text2"
                                 << "Command1";
        QTest::newRow("an_kr") << "an_kr"
                               << "Text13"
                               << "Command2";
        QTest::newRow("bio") << "bio"
                             << "Text8"
                             << "Command2";
        QTest::newRow("mocha") << "mocha"
                               << "Text1"
                               << "Command2";
        QTest::newRow("obs") << "obs"
                             << "Text1"
                             << "Command2";
    }
    void composed_text_asks_before_it_is_lost()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, box);
        QFETCH(QString, close);
        Sandbox sb;
        auto w = shown_window(sb);
        // A known text is put in the document, so that closing with "Да" can be shown to have
        // written nothing to it.
        w->set_document_text("Было.");
        bool open_after_escape = false, open_after_no = false, closed_after_yes = false;
        // on_empty starts with a marker, because an empty string is the passing result and must
        // not come from a step that never ran.
        QString kept, on_no, on_yes, on_empty = "<not closed>";
        auto close_once = [&](QWidget* d) {
            if (close.isEmpty())
                d->close();
            else
                click(d, qPrintable(close));
        };
        // The steps depend on each other: Esc and "Нет" must both leave the dialog open with its
        // text, or there is nothing left for "Да" to close.
        QVERIFY(in_dialog(*w, dialog, [&](QWidget* d) {
            QWidget* target = control(d, qPrintable(box));
            QVERIFY(target);
            bring_to_front(target);
            give_focus(target);
            type_text(target, "120");
            QTest::keyClick(target, Qt::Key_Escape);
            open_after_escape = d->isVisible();
            on_no = asked_on([&] { close_once(d); }, "no");
            open_after_no = d->isVisible();
            // The writing box is a one-line edit in some dialogs and a composition box in others.
            // A box of a third kind would need its own case, since the second cast is not checked.
            kept = qobject_cast<QLineEdit*>(target) ? static_cast<QLineEdit*>(target)->text()
                                                    : static_cast<CompositionBox*>(target)->text();
            // Uses the close box even where the dialog has a closing button, so both ways are
            // tried in one visit and have to ask the same question.
            on_yes = asked_on([&] { d->close(); }, "yes");
            closed_after_yes = !d->isVisible();
        }));
        // Opens the dialog a second time and types nothing. The answer "no" would keep it open if
        // it did ask, and the marker then replaces whatever was asked.
        QVERIFY(in_dialog(*w, dialog, [&](QWidget* d) {
            on_empty = asked_on([&] { close_once(d); }, "no");
            if (d->isVisible())
                on_empty = "<still open>";
        }));
        const QString question = "|Текст не внесён в документ. Закрыть окно без внесения?";
        QVERIFY(open_after_escape);
        QVERIFY(open_after_no);
        // Only the end is compared, so a box that already held some text when the dialog opened is
        // accepted too.
        QCOMPARE(kept.right(3), QString("120"));
        QVERIFY(closed_after_yes);
        // The size check demands a caption before the "|"; endsWith() alone would accept a
        // question with an empty title.
        QVERIFY(on_no.endsWith(question) && on_no.size() > question.size());
        QCOMPARE(on_yes, on_no);
        QCOMPARE(on_empty, QString());
        QCOMPARE(w->get_document_text(), QString("Было."));
    }

    // Enter presses the focused button in every dialog, as Space does; "taym" closes on Enter and Esc.
    void enter_presses_the_focused_button_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed"); // "<box>=<text>" typed first, if anything
        QTest::addColumn<QString>("focused"); // the control that gets the key
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("entries"); // "<combo>=<entries>" after the key, if it adds
        QTest::newRow("vrach Закрыть") << "vrach"
                                       << ""
                                       << "Command4" << int(Qt::Key_Return) << true << "";
        // Starting from a fresh sandbox, the added name is expected to be the sole entry of the
        // combo, and the dialog stays open for more.
        QTest::newRow("vrach Добавить") << "vrach"
                                        << "Text2=Петров"
                                        << "Command2" << int(Qt::Key_Return) << false << "Combo1=Петров";
        QTest::newRow("bolnoy Ввести") << "bolnoy"
                                       << "Text1=Иванов"
                                       << "Command1" << int(Qt::Key_Enter) << true << "";
        QTest::newRow("bolnoy Закрыть") << "bolnoy"
                                        << ""
                                        << "Command2" << int(Qt::Key_Return) << true << "";
        QTest::newRow("an_kr Ввести") << "an_kr"
                                      << "Text13=120"
                                      << "Command1" << int(Qt::Key_Return) << true << "";
        QTest::newRow("bio Закрыть") << "bio"
                                     << ""
                                     << "Command2" << int(Qt::Key_Return) << true << "";
        // Nothing is typed, yet entering closes the dialog: an empty form is not held back.
        QTest::newRow("mocha Ввести") << "mocha"
                                      << ""
                                      << "Command1" << int(Qt::Key_Return) << true << "";
        QTest::newRow("obs Ввести") << "obs"
                                    << "Text1=отр."
                                    << "Command1" << int(Qt::Key_Return) << true << "";
        QTest::newRow("galob_add Добавить") << "galob_add"
                                            << "Text1=ломота"
                                            << "Command1" << int(Qt::Key_Return) << false << "Combo1=ломота";
        QTest::newRow("otchet квартал") << "otchet"
                                        << ""
                                        << "PresetQuarter" << int(Qt::Key_Return) << false << "";
        QTest::newRow("otchet Закрыть") << "otchet"
                                        << ""
                                        << "Close" << int(Qt::Key_Return) << true << "";
        // The focus is in a combo and not on a button here, and the key closes the dialog all the
        // same.
        QTest::newRow("taym Enter") << "taym"
                                    << ""
                                    << "Combo1" << int(Qt::Key_Return) << true << "";
        QTest::newRow("taym Esc") << "taym"
                                  << ""
                                  << "Combo2" << int(Qt::Key_Escape) << true << "";
    }
    void enter_presses_the_focused_button()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(QString, entries);
        Sandbox sb;
        auto w = shown_window(sb);
        bool closed = false;
        QString shown_entries;
        QVERIFY(in_dialog(*w, dialog, [&](QWidget* d) {
            if (!typed.isEmpty()) {
                // Cut at "=": "Text2=Петров" gives the box and its text, so a typed text cannot
                // contain that sign itself.
                const QStringList box_text = typed.split('=');
                type_into(d, qPrintable(box_text[0]), box_text[1]);
            }
            QWidget* target = control(d, qPrintable(focused));
            QVERIFY(target);
            // In an editable combo it is the inner line edit that takes the keys, so the focus is
            // given to that.
            if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit())
                target = combo->lineEdit();
            give_focus(target);
            // Qt reports the keypad's Enter with its own key code and the keypad modifier, so the
            // modifier is sent along as a real key press would.
            const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
            // Sent to the widget that really has the focus, not to target, so the key takes the
            // path a typed one would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
            closed = !d->isVisible();
            // Rebuilds the row's own format: the combo's name, "=", and its entries joined by
            // commas, so "a" and "b" read "Combo1=a,b". Rows without entries leave it empty.
            if (!entries.isEmpty())
                shown_entries = entries.section('=', 0, 0) + "="
                    + items(control<QComboBox>(d, qPrintable(entries.section('=', 0, 0)))).join(',');
        }));
        QCOMPARE(closed, closes);
        QCOMPARE(shown_entries, entries);
    }

    // A pasted line break (CR LF, CR, LF, vertical tab, form feed) becomes a space in every one-line
    // box, so "Hb 120⏎ г/л;" never reaches the document or the protocol.
    void one_line_boxes_keep_a_paste_on_one_line_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("boxes");
        // Names are in string order, where "Combo10" comes before "Combo2"; a new name has to be
        // put in that order.
        QTest::newRow("anamnes") << "anamnes" << QStringList{"Combo1", "Combo10", "Combo11", "Combo2", "Combo3",
                                                             "Combo4", "Combo5",  "Combo6",  "Combo7", "Combo8",
                                                             "Combo9", "Text2",   "Text3",   "Text4",  "Text7"};
        QTest::newRow("lech") << "lech" << QStringList{"Combo1"};
        QTest::newRow("obekt") << "obekt" << QStringList{"Text2", "Text3", "Text4", "Text5"};
        QTest::newRow("sl") << "sl" << QStringList{"Combo1", "Combo10", "Combo11", "Combo12", "Combo2", "Combo3",
                                                   "Combo4", "Combo5",  "Combo6",  "Combo7",  "Combo8", "Combo9"};
        QTest::newRow("an_kr") << "an_kr" << lab_boxes(blood_count_form());
        QTest::newRow("bio") << "bio" << lab_boxes(biochemistry_form());
        QTest::newRow("mocha") << "mocha" << lab_boxes(urinalysis_form());
        QTest::newRow("obs") << "obs" << QStringList{"Combo1", "Combo2", "Combo3"};
        QTest::newRow("vrach") << "vrach" << QStringList{"Text2", "Text3"};
        QTest::newRow("galob_add") << "galob_add" << QStringList{"Combo1", "Text1"};
        QTest::newRow("taym") << "taym" << QStringList{"Combo1", "Combo2"};
    }
    void one_line_boxes_keep_a_paste_on_one_line()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, boxes);
        Sandbox sb;
        auto w = shown_window(sb);
        // Holds five breaks of different kinds. CR LF counts as one, so exactly five of them turn
        // into spaces: after "120", "г/л", "мин", "ровно" and "и".
        QApplication::clipboard()->setText("Hb 120\r\nг/л\vмин\fровно\nи\rвсё");
        QStringList pasted, texts;
        QVERIFY(in_dialog(*w, dialog, [&](QWidget* d) {
            // Disabled boxes are skipped below, so without this click the allergen boxes would be
            // missing from the names compared at the end.
            if (dialog == "anamnes")
                click_control(d, "Option2"); // the allergens are disabled until then
            // The search goes through all levels and also finds the edits inside combos. An
            // enabled one-line box that the row does not list therefore fails the test until it is
            // added there.
            for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
                if (!box->isEnabled() || box->isReadOnly())
                    continue;
                // Emptied first, so what the box holds afterwards is the paste alone.
                box->clear();
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                pasted << name_of(box);
                texts << box->text();
            }
        }));
        pasted.sort();
        QCOMPARE(pasted, boxes);
        // The texts are still in the order of the search while the names were sorted. That does
        // not matter, because the same text is expected in each box.
        QCOMPARE(texts, QStringList(boxes.size(), "Hb 120 г/л мин ровно и всё"));
    }
};

// Defines main(), so this class needs a test program of its own, separate from others that use the
// same macro.
QTEST_MAIN(TestEveryDialog)
#include "tst_every_dialog.moc"
