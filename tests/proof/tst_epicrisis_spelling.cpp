// An epicrisis written through every dialog of the program, then checked: only the misspellings
// the program's own texts carry are flagged, never its medical words nor the patient's name.
#include "../sections/anamnesis_driving.h"
#include "proof/proofreading.h"
#include "sections/objective_status_lists.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace kovir;
using namespace kovir::test;

namespace {

// Runs body in the dialog the menu item opens.
void in_dialog(MainWindow& w, const char* menu_item, const char* dialog, std::function<void(QWidget*)> body)
{
    // The expectation is set up before the menu item is triggered: the dialog is modal, so the
    // trigger comes back only after it closes, and body has to be waiting by then.
    ModalExpectation expectation(QLatin1String(dialog), std::move(body));
    trigger_menu(&w, QLatin1String(menu_item));
    // QVERIFY2 returns from this helper only. When the dialog did not open, the test is marked
    // failed, but the caller goes on to its next step.
    QVERIFY2(expectation.opened(), dialog);
}

// Runs body in the dialog a pick of the examinations list opens.
void in_examination(MainWindow& w, const QString& item, const char* dialog, std::function<void(QWidget*)> body)
{
    // Same order as in in_dialog, only here the click on the list entry is what opens the dialog.
    ModalExpectation expectation(QLatin1String(dialog), std::move(body));
    click_item(w.examination_list(), item);
    QVERIFY2(expectation.opened(), dialog);
}

// Turns the pages of the dialog forward until the one with the list is up, then clicks the entry.
void pick_objective(QWidget* dialog, const char* list, const QString& item)
{
    // The result is used without a null check, so list has to be a name find_objective_list knows.
    // Pages count from 0 and the frames from 1: page 0 is Frame1.
    const int page = find_objective_list(QLatin1String(list))->page;
    // isHidden() asks whether the frame itself was hidden, not whether it can be seen on the
    // screen. The loop ends only when Command2 brings the wanted frame up.
    while (dialog->findChild<QFrame*>(QStringLiteral("Frame%1").arg(page + 1))->isHidden())
        QTest::mouseClick(dialog->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    click_item(list_named(dialog, list), item);
}

// For dialogs whose lists sit on tabs. The list is brought to the front first, so that the click
// lands on a list on show.
void pick_on_tab(QWidget* dialog, const char* list, const QString& item)
{
    bring_to_front(list_named(dialog, list));
    click_item(list_named(dialog, list), item);
}

// Picks a combo entry by its text. findText() matches the whole text and the case by default and
// gives -1 for an unknown entry, so item must be spelt exactly as the combo has it.
void choose(QWidget* dialog, const char* name, const QString& item)
{
    auto* combo = dialog->findChild<QComboBox*>(QLatin1String(name));
    QVERIFY2(combo, name);
    bring_to_front(combo);
    pick_in_combo(combo, combo->findText(item));
}

// Fills the window's document section by section, each dialog closed before the next menu item is
// triggered. Nothing is returned: the text stays in w, where the caller reads it.
void write_epicrisis(MainWindow& w)
{
    in_dialog(w, "prot3", "vrach", [](QWidget* d) {
        type_text(d->findChild<QLineEdit*>("Text2"), QStringLiteral("Петров П.П."));
        click(d, "Command2");
        click(d, "Command1");
    });
    in_dialog(w, "prot4", "bolnoy", [](QWidget* d) {
        // The keys are object names of the controls, line edits and combos alike. No word of the
        // name typed here is among the slips the test expects, so wherever the text carries the
        // name it has to pass the check.
        fill(d,
             {{"Text1", "Шварценеггер Эльдарбек Оглы"},
              {"Text6", "1234"},
              {"Combo3", "05"},
              {"Combo2", "03"},
              {"Combo1", "71"},
              {"Text7", "L40.0"},
              {"Text3", "Псориаз вульгарный"},
              {"Text17", "Хронический гастрит"},
              {"Text5", "01.02.2006"},
              {"Text4", "10.02.2006"}});
        click(d, "Command1");
    });

    // The same item opens the panel and, triggered again after the picks, closes it. The
    // complaints can be clicked only in between.
    trigger_menu(&w, "prot5");
    for (const char* complaint : {"зуд", "сыпь", "чувство жжения и напряжения в пораженных участках кожи", "парастезию",
                                  "Данные симптомы", "усиливаются в ночное время"})
        click_item(w.complaint_list(), QString::fromUtf8(complaint));
    trigger_menu(&w, "prot5");

    in_dialog(w, "prot6", "anamnes", [](QWidget* d) {
        type_into(d, "Text2", QStringLiteral("2"));
        // setEditText() writes into the edit line of the combo without picking an entry, so the
        // text need not be in its list.
        control<QComboBox>(d, "Combo5")->setEditText(QStringLiteral("лет"));
        click_item(control<QListWidget>(d, "List1"), QStringLiteral("зуд"));
        click_item(control<QListWidget>(d, "List1"), QStringLiteral("сыпь"));
        type_into(d, "Text7", QStringLiteral("2"));
        control<QComboBox>(d, "Combo7")->setEditText(QStringLiteral("месяцев"));
        click_control(d, "Option5");
        click_control(d, "Command5");
        // A second dialog opens from inside this one, at the click on Command14. Its expectation
        // is therefore made here, while anamnes is still open, and is asked for the outcome once
        // the click has returned.
        ModalExpectation self("lech", [](QWidget* s) {
            double_click_entry(s, "Combo1", QStringLiteral("супрастин"));
            double_click_entry(s, "Combo1", QStringLiteral("тавегил"));
            click_control(s, "Option2");
            click_control(s, "Command3");
        });
        click_control(d, "Command14");
        // A failure leaves the lambda at once, so the steps below, Command1 among them, are not
        // taken.
        QVERIFY(self.opened());
        // The entries of these four combos are the ones the test stores in sab, hr_sab, oper and
        // alle. Change a text there and it has to change here too.
        double_click_entry(d, "Combo1", QStringLiteral("ветряная оспа"));
        double_click_entry(d, "Combo2", QStringLiteral("хронический гастрит"));
        double_click_entry(d, "Combo4", QStringLiteral("аппендэктомия"));
        click_control(d, "Option2");
        double_click_entry(d, "Combo3", QStringLiteral("пенициллин"));
        type_into(d, "Text3", QStringLiteral("не установлен"));
        type_into(d, "Text4", QStringLiteral("отрицает"));
        click_control(d, "Command17");
        click_control(d, "Command1");
    });

    in_dialog(w, "prot7", "obekt", [](QWidget* d) {
        // Only the first element names std::pair. The type of the whole list is deduced from it,
        // and the other braces are converted to it.
        for (auto [box, value] : {std::pair{"Text2", "18"}, {"Text3", "72"}, {"Text4", "120"}, {"Text5", "80"}})
            type_text(d->findChild<QLineEdit*>(box), QString::fromUtf8(value));
        // The entries are written as the program's lists have them, misspellings and trailing
        // blanks included. "болелненные", "учавствует" and "меется" come into the text from here
        // and are three of the four slips the test expects; correcting them here would break the
        // picks.
        const std::vector<std::pair<const char*, const char*>> picks = {{"List12", "удовлетворительное"},
                                                                        {"List1", "физиологической окраски"},
                                                                        {"List1", "сухие"},
                                                                        {"List13", "везикулярное"},
                                                                        {"List13", "хрипов нет"},
                                                                        {"List3", "ясные"},
                                                                        {"List3", "ритмичные"},
                                                                        {"List4", "болелненные"},
                                                                        {"List5", "живот"},
                                                                        {"List5", "не вздут"},
                                                                        {"List5", "учавствует в акте дыхания"},
                                                                        {"List5", "меется склонность к диарее"},
                                                                        {"List6", "диурез"},
                                                                        {"List6", "в норме"},
                                                                        {"List11", "Суставы "},
                                                                        {"List11", "не изменены"},
                                                                        {"List10", "зрачки"},
                                                                        {"List10", "D<S  "},
                                                                        {"List10", "симптом Аргайл-Робертсона"},
                                                                        {"List10", "отрицательный"},
                                                                        {"List10", "в позе Ромберга"},
                                                                        {"List10", "устойчив(а)"}};
        for (auto [list, item] : picks)
            pick_objective(d, list, QString::fromUtf8(item));
        // One entry with a run of 96 blanks between its two halves. The run is built by count,
        // because the whole text of the entry is needed to pick it.
        pick_objective(d, "List10", "вертикальный" + QString(96, u' ') + "Конвергенция сохранена, отсутствует");
        pick_objective(d, "List9", QStringLiteral("Слух без отклонения"));
        pick_objective(d, "List7", QStringLiteral("Зрение без отклонения"));
        click(d, "Command4");
    });

    in_dialog(w, "prot8", "sl", [](QWidget* d) {
        choose(d, "Combo1", QStringLiteral("распространенный"));
        choose(d, "Combo2", QStringLiteral("островоспалительный"));
        pick_on_tab(d, "List1", QStringLiteral("волосистой части головы"));
        pick_on_tab(d, "List1", QStringLiteral("межпальцевых складках кисти (правой, левой)"));
        // The gaps after "от", "до" and "см" belong to the entry, so they must not be closed up.
        pick_on_tab(d, "List2",
                    QStringLiteral("эритематозно-сквамозных очагов с четкими валикообразными границами "
                                   "размерами от   до    см  в диаметре"));
        pick_on_tab(d, "List2", QStringLiteral("экскориаций"));
        // The pick of "папул" below opens status1 on top of this dialog, so the expectation has to
        // stand before that pick and not before the tab's other entries.
        ModalExpectation papules("status1", [](QWidget* p) {
            pick_on_tab(p, "List2", QStringLiteral("округлая "));
            pick_on_tab(p, "List1", QStringLiteral("бугристая"));
            pick_on_tab(p, "List3", QStringLiteral("гиперпигментированный"));
            click(p, "Command2");
        });
        pick_on_tab(d, "List2", QStringLiteral("папул"));
        QVERIFY(papules.opened());
        pick_on_tab(d, "List3", QStringLiteral("очагово-сливной "));
        choose(d, "Combo6", QStringLiteral("крупно-мелкофестончатые (зазубренные)"));
        choose(d, "Combo7", QStringLiteral("перифокальный рост неограниченный (склонность к слиянию)"));
        click(d, "Command1");
    });

    trigger_menu(&w, "prot9");
    // One date for all four examinations. The lambdas hold it by reference, which is enough: each
    // runs and is dropped before its in_examination call returns.
    const QMap<QString, QString> date{{"Combo3", "05"}, {"Combo2", "03"}, {"Combo1", "06"}};
    in_examination(w, QStringLiteral("Общий ан.крови"), "an_kr", [&](QWidget* d) {
        fill(d, date);
        fill(d,
             {{"Text13", "135"},
              {"Text4", "4,5"},
              {"Text14", "6,2"},
              {"Text12", "3"},
              {"Text2", "60"},
              {"Text15", "2"},
              {"Text8", "30"},
              {"Text11", "5"},
              {"Text7", "12"}});
        click(d, "Command1");
    });
    in_examination(w, QStringLiteral("Биохимия крови"), "bio", [&](QWidget* d) {
        fill(d, date);
        fill(d, {{"Text8", "70"}, {"Text4", "12"}, {"Text9", "4,1"}, {"Text13", "0,4"}, {"Text21", "5,1"}});
        click(d, "Command1");
    });
    in_examination(w, QStringLiteral("Общий ан.мочи"), "mocha", [&](QWidget* d) {
        fill(d, date);
        fill(d,
             {{"Text1", "100"},
              {"Text22", "соломенно-жёлтый"},
              {"Text20", "прозрачная"},
              {"Text19", "1015"},
              {"Text18", "кислая"},
              {"Text17", "0"},
              {"Text15", "1-2"},
              {"Text13", "0-1"},
              {"Text3", "нет"}});
        click(d, "Command1");
    });
    in_examination(w, QStringLiteral("Соскоб на грибок"), "obs", [&](QWidget* d) {
        fill(d, date);
        // Text1 is a multi-line box in this dialog, and it gets its text in one go, not through
        // fill().
        d->findChild<QPlainTextEdit*>("Text1")->setPlainText(QStringLiteral("мицелий гриба не обнаружен"));
        click(d, "Command1");
    });
    trigger_menu(&w, "prot9");

    // The phrases for prot10, prot13 and prot14 are those the test stores in db2, db4 and db5. The
    // one for prot11 is not stored by the test, so it has to be in the list already, with its
    // double blank and its trailing one.
    for (auto [menu_item, phrase] : {std::pair{"prot10", "Наружно мазь бетаметазон"},
                                     {"prot11", "с  улучшением по окончании курса лечения "},
                                     {"prot13", "Наблюдение дерматолога по месту жительства"},
                                     {"prot14", "Трудоспособен"}}) {
        trigger_menu(&w, QLatin1String(menu_item));
        click_item(w.shared_list(), QString::fromUtf8(phrase));
        trigger_menu(&w, QLatin1String(menu_item)); // the panel closed, ready for the next section
    }
    // This section picks from starter_list() and not from shared_list(), which keeps it out of the
    // loop above.
    trigger_menu(&w, "prot12");
    click_item(w.starter_list(), QStringLiteral("жалоб нет"));
    trigger_menu(&w, "prot15");
}

} // namespace

// Guards both sides of the check at once: a medical word wrongly flagged makes the list longer, a
// misspelling no longer found makes it shorter, and either fails the one comparison.
class TestEpicrisisSpelling : public QObject {
    Q_OBJECT

private slots:
    void only_the_programs_own_misspellings_are_flagged()
    {
        // Declared before the window, so it is destroyed after it: the window works on the store
        // and the data folder of the sandbox.
        Sandbox sb;
        // The department's own lists, as a doctor keeps them.
        store_list(sb, QStringLiteral("db2"), {QStringLiteral("Наружно мазь бетаметазон")});
        // These entries have to be stored before write_epicrisis, which picks them by the same
        // text.
        store_list(sb, QStringLiteral("db4"), {QStringLiteral("Наблюдение дерматолога по месту жительства")});
        store_list(sb, QStringLiteral("db5"), {QStringLiteral("Трудоспособен")});
        store_section_list(sb, QStringLiteral("sab"), QStringLiteral("sab"), {QStringLiteral("ветряная оспа")});
        store_section_list(sb, QStringLiteral("hr_sab"), QStringLiteral("hr_sab"),
                           {QStringLiteral("хронический гастрит")});
        store_section_list(sb, QStringLiteral("oper"), QStringLiteral("oper"), {QStringLiteral("аппендэктомия")});
        store_section_list(sb, QStringLiteral("alle"), QStringLiteral("alle"), {QStringLiteral("пенициллин")});
        store_section_list(sb, QStringLiteral("lech"), QStringLiteral("i"),
                           {QStringLiteral("супрастин"), QStringLiteral("тавегил")});
        // The window is up before Словарь.txt is written. The file has "трудоспособен" in small
        // letters while the list in db5 has "Трудоспособен", so the check has to accept a capital
        // on a department word.
        auto w = shown_window(sb);
        // The words of those lists that no dictionary knows are in the department's.
        QVERIFY(write_bytes(QDir(sb.data_folder()).filePath("Док/Словарь.txt"),
                            QStringLiteral("тавегил\r\nбетаметазон\r\nаппендэктомия\r\nтрудоспособен\r\n").toUtf8()));
        write_epicrisis(*w);

        const QString text = w->get_document_text();
        // A floor on the length, so that a run in which sections failed to reach the document does
        // not go on to the comparison. The text is printed when it is too short.
        QVERIFY2(text.size() > 2500, qPrintable(text));
        Proofreading* proofreading = w->findChild<Proofreading*>();
        // The dictionary is read in the background. Checking before it is ready would not show
        // which words it lacks.
        QVERIFY(proofreading->wait_for_spelling());
        // Called by hand after the file is written and before check_text(), so the test does not
        // depend on when the timer fires.
        proofreading->look_for_changes(); // the look the program takes every two seconds
        QStringList flagged;
        // A span counts from the start of its line, so line_start is added to reach the place in
        // the text: a line starting at 40 with a span of 5, 6 long, gives text.mid(45, 6).
        for (const TextSlip& s : proofreading->proofreader().check_text(text)) {
            // Typography slips are left out: the entries picked above carry double blanks and
            // gaps, which are not the matter of this test.
            if (s.slip.kind == SlipKind::Spelling)
                flagged << text.mid(s.line_start + s.slip.span.start, s.slip.span.length);
        }
        // The order is that of the text. "зффекта" is in none of the strings typed or picked
        // above: the program's own wording brings it in. The other three follow from the objective
        // status, List4 before List5.
        QCOMPARE(flagged, (QStringList{"зффекта", "болелненные", "учавствует", "меется"}));
    }
};

// QTEST_MAIN makes the main() with its QApplication. The moc include below is needed because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestEpicrisisSpelling)
#include "tst_epicrisis_spelling.moc"
