/*
 * Tests the self-treatment dialog "lech", which opens from inside the anamnesis dialog, so one
 * modal body runs within another. Drugs picked from Combo1 gather in Text2; Command3 turns them
 * and the chosen effect into a sentence in the anamnesis text, and the anamnesis dialog's own
 * Command1 passes that on to the document. A fresh Sandbox and window surround each test, and
 * values seen in the dialogs are copied out and compared after both have closed.
 */
#include "anamnesis_driving.h"

#include "store/settings_store.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

using namespace kovir;
using namespace kovir::test;

namespace {

// Ends in a blank because the drugs follow directly.
const QString kTreated = QStringLiteral("Лечился(ась) самостоятельно: принимал(а) ");

// Inside an open anamnesis dialog: "Самолечение", then action in the self-treatment dialog.
bool in_self_treatment(QWidget* anamnesis, const std::function<void(QWidget*)>& action)
{
    bool opened = false;
    // The handler is registered before the click because it has to act while the dialog is open.
    // It refers to the local flag and to the caller's action, so the pending flag is cleared
    // before this function returns.
    auto pending = on_modal("lech", [&](QWidget* d) {
        opened = true;
        action(d);
    });
    click_control(anamnesis, "Command14");
    *pending = false;
    return opened;
}

} // namespace

class TestSelfTreatmentDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so drugs added or picks
    // counted in one do not carry over to the next.
    void init()
    {
        sb_ = std::make_unique<Sandbox>();
        // Stored before the window is created, so the two drugs are there when the dialog is first
        // opened.
        store_section_list(*sb_, "lech", "i", {"цетрин", "мазь"});
        w_ = shown_window(*sb_);
    }
    void cleanup()
    {
        // The window was built on the sandbox, so it has to go first.
        w_.reset();
        sb_.reset();
    }

    void opens_in_its_design_state()
    {
        // The starting values are deliberately wrong, "x" and true among them, so the checks below
        // fail if the body does not run.
        QString caption, text2{"x"};
        QStringList captions, entries;
        bool default_enter = false, any_chosen = true;
        QVERIFY(in_anamnesis(w_.get(), Via::Menu, [&](QWidget* a) {
            QVERIFY(in_self_treatment(a, [&](QWidget* d) {
                caption = d->windowTitle();
                for (const char* name : {"Command1", "Command2", "Command3", "Option1", "Option2", "Check1"})
                    captions << QString(name) + "=" + control<QAbstractButton>(d, name)->text();
                entries = entries_of(d, "Combo1");
                text2 = composed(d, "Text2");
                default_enter = control<QPushButton>(d, "Command3")->isDefault();
                any_chosen = control<QRadioButton>(d, "Option1")->isChecked()
                    || control<QRadioButton>(d, "Option2")->isChecked() || control<QCheckBox>(d, "Check1")->isChecked();
            }));
            // The inner dialog is finished by now; the anamnesis dialog still has to be left, here
            // without writing to the document.
            close_without_entering(a, "Command13");
        }));
        QCOMPARE(caption, QString("Самостоятельное лечение"));
        QCOMPARE(captions,
                 QStringList({"Command1=Добавить", "Command2=Удалить", "Command3=Ввести", "Option1=С эффектом",
                              "Option2=Без эффекта", "Check1=Сам не лечился"}));
        QCOMPARE(entries, QStringList({"цетрин", "мазь"}));
        QCOMPARE(text2, QString());
        QVERIFY(default_enter);
        QVERIFY(!any_chosen);
    }

    // Two picks in the first opening of the run; a later opening writes "  " before its very first pick.
    void picks_last_the_run()
    {
        QString drugs_first, drugs_second, first_anamnesis, second_anamnesis;
        QVERIFY(in_anamnesis(w_.get(), Via::Menu, [&](QWidget* a) {
            // Puts a sentence into the anamnesis text beforehand, to show that the self-treatment
            // text is added after it.
            click_control(a, "Command5");
            QVERIFY(in_self_treatment(a, [&](QWidget* d) {
                double_click_entry(d, "Combo1", "цетрин");
                double_click_entry(d, "Combo1", "мазь");
                // The first pick gives "цетрин; " and the second "  мазь; ", so three blanks stand
                // between the drugs.
                drugs_first = composed(d, "Text2");
                click_control(d, "Option1");
                click_control(d, "Command3");
            }));
            first_anamnesis = composed(a);
            close_without_entering(a, "Command13");
        }));
        QVERIFY(in_anamnesis(w_.get(), Via::Toolbar, [&](QWidget* a) {
            QVERIFY(in_self_treatment(a, [&](QWidget* d) {
                // The first pick of this opening, but the third of the run: the pick count
                // outlives the dialog, hence the leading blanks in "  мазь; ".
                double_click_entry(d, "Combo1", "мазь");
                drugs_second = composed(d, "Text2");
                click_control(d, "Option2");
                // "Ввести" is the default button.
                QTest::keyClick(d, Qt::Key_Return);
            }));
            second_anamnesis = composed(a);
            click_control(a, "Command1");
        }));
        QCOMPARE(drugs_first, QString("цетрин;   мазь; "));
        QCOMPARE(first_anamnesis,
                 "Отмечает постепенное начало заболевания. . " + kTreated
                     + "цетрин;   мазь;  с некоторым положительным эффектом. ");
        QCOMPARE(drugs_second, QString("  мазь; "));
        QCOMPARE(second_anamnesis, ". " + kTreated + "  мазь;  без зффекта. ");
        // Only the second opening was confirmed with Command1, so the first one's text is absent.
        // The allergy line is added on entering, as the anamnesis text read just before did not
        // have it.
        QCOMPARE(w_->get_document_text(), second_anamnesis + "\r\nАллергоанамнез не отягощён. ");
        // Two picks in the first opening and one in the second, kept in the sandbox's state and
        // not in the dialog.
        QCOMPARE(sb_->state.anamnesis.drug_picks, qint16(3));
    }

    void sentence_data()
    {
        // A step may also be "type:<text>", which writes straight into Text2.
        QTest::addColumn<QStringList>("steps"); // "pick:<drug>" or a control to click
        QTest::addColumn<QString>("expected"); // anamnes's Text1 afterwards
        // The ". " in front is there from the opening of the dialog, as the last row shows. Check1
        // then replaces the whole sentence, drugs and effect included.
        QTest::newRow("did not treat himself overrides drugs and effect")
            << QStringList{"pick:цетрин", "Option1", "Check1", "Command3"} << ".  Самостоятельно не лечился(лась). ";
        QTest::newRow("nothing chosen, nothing picked") << QStringList{"Command3"} << ". " + kTreated;
        // Typed text is taken as it stands, without the "; " that a pick adds.
        QTest::newRow("typed by hand, no effect stated")
            << QStringList{"type:преднизолон", "Command3"} << ". " + kTreated + "преднизолон";
        // The picked drug and the chosen effect are dropped, because Command3 was not pressed.
        QTest::newRow("closed without writing: the full stop stays") << QStringList{"pick:цетрин", "Option2"} << ". ";
    }
    void sentence()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QString text1;
        QVERIFY(in_anamnesis(w_.get(), Via::Menu, [&](QWidget* a) {
            QVERIFY(in_self_treatment(a, [&](QWidget* d) {
                for (const QString& step : steps) {
                    // Both prefixes are five characters long, which is why mid(5) serves either;
                    // anything else is taken as the name of a control.
                    if (step.startsWith("pick:"))
                        double_click_entry(d, "Combo1", step.mid(5));
                    else if (step.startsWith("type:"))
                        type_into(d, "Text2", step.mid(5));
                    else
                        click_control(d, step.toLatin1().constData());
                }
                // A step list without "Ввести" leaves by the close box.
                if (d->isVisible())
                    close_without_entering(d);
            }));
            text1 = composed(a);
            close_without_entering(a, "Command13");
        }));
        QCOMPARE(text1, expected);
    }

    // Enter typed in the drug box takes the drug it shows, as a double-click on an entry does; in an
    // empty box it takes nothing and keeps the dialog open; elsewhere it still presses "Ввести".
    void enter_in_the_drug_box_takes_the_drug()
    {
        QString after_typed, after_arrowed, after_empty, anamnesis_text;
        bool open_after_empty = false;
        QVERIFY(in_anamnesis(w_.get(), Via::Menu, [&](QWidget* a) {
            QVERIFY(in_self_treatment(a, [&](QWidget* d) {
                auto* drugs = control<SimpleCombo>(d, "Combo1");
                give_focus(drugs->edit());
                // This drug is not in the stored list, so the box accepts free text as well as its
                // entries.
                type_text(drugs->edit(), "лоратадин");
                QTest::keyClick(drugs->edit(), Qt::Key_Return);
                after_typed = composed(d, "Text2");
                give_focus(drugs->list());
                drugs->list()->setCurrentRow(0);
                QTest::keyClick(drugs->list(), Qt::Key_Down); // from "цетрин" to "мазь"
                QTest::keyClick(drugs->list(), Qt::Key_Return);
                after_arrowed = composed(d, "Text2");
                // Emptied explicitly, so that Enter meets an empty box and not the drug taken a
                // moment ago.
                drugs->edit()->clear();
                give_focus(drugs->edit());
                QTest::keyClick(drugs->edit(), Qt::Key_Return);
                after_empty = composed(d, "Text2");
                // Sampled here because the next Enter closes the dialog.
                open_after_empty = d->isVisible();
                auto* with_effect = control<QRadioButton>(d, "Option1");
                give_focus(with_effect);
                // Enter on the radio button presses Command3 without choosing the option, so the
                // expected sentence has no effect phrase.
                QTest::keyClick(with_effect, Qt::Key_Return);
            }));
            anamnesis_text = composed(a);
            close_without_entering(a, "Command13");
        }));
        QCOMPARE(after_typed, QString("лоратадин; "));
        QCOMPARE(after_arrowed, QString("лоратадин;   мазь; "));
        QCOMPARE(after_empty, after_arrowed);
        QVERIFY(open_after_empty);
        QCOMPARE(anamnesis_text, ". " + kTreated + "лоратадин;   мазь; ");
    }

    void add_and_delete_drugs()
    {
        QStringList after_add, after_delete_all;
        QStringList disk_after_add;
        QVERIFY(in_anamnesis(w_.get(), Via::Menu, [&](QWidget* a) {
            QVERIFY(in_self_treatment(a, [&](QWidget* d) {
                type_into(d, "Combo1", "лоратадин");
                click_control(d, "Command1");
                after_add = entries_of(d, "Combo1");
                // Read while the dialog is still open, which shows that adding a drug saves at
                // once and does not wait for Command3.
                disk_after_add = on_disk(*sb_, "lech");
                // Entries are chosen by their text, so the shifting positions after a deletion do
                // not matter.
                for (const QString& drug : {"цетрин", "мазь", "лоратадин"}) {
                    click_entry(d, "Combo1", drug);
                    click_control(d, "Command2");
                }
                after_delete_all = entries_of(d, "Combo1");
            }));
            close_without_entering(a, "Command13");
        }));
        QCOMPARE(after_add, QStringList({"цетрин", "мазь", "лоратадин"}));
        // "i" holds the count and the entries are numbered from 0, so three drugs end at lech(2).
        QCOMPARE(disk_after_add, QStringList({"i=3", "lech(0)=цетрин", "lech(1)=мазь", "lech(2)=лоратадин"}));
        QCOMPARE(after_delete_all, QStringList());
        // Only the count is left: the numbered keys of deleted drugs must go too.
        QCOMPARE(on_disk(*sb_, "lech"), QStringList({"i=0"}));
        QCOMPARE(sb_->state.anamnesis.drug_count, qint16(0));
    }

private:
    // Members are destroyed in reverse order, so declaring the sandbox first lets the window go
    // before it even without cleanup().
    std::unique_ptr<Sandbox> sb_;
    std::unique_ptr<MainWindow> w_;
};

QTEST_MAIN(TestSelfTreatmentDialog)
#include "tst_self_treatment_dialog.moc"
