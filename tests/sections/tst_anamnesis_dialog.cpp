/*
 * Works the anamnesis dialog through its controls and checks what it composes, what reaches the
 * document and what the kept lists leave in the store. A test builds a Sandbox, stores the lists
 * it needs before shown_window(), and hands in_anamnesis() a lambda that operates the dialog,
 * copies what it sees into outer locals and closes it. The comparisons come after the lambda,
 * because a failing QCOMPARE or QVERIFY returns only from the function it stands in and would skip
 * the closing click. Command1 carries the composed text into the document, while Command13 leaves
 * the document as it was. Picks start afresh at each opening, but the list counts live on in the
 * run state.
 */
#include "anamnesis_driving.h"

#include "app/document.h"
#include "store/settings_store.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

using namespace kovir;
using namespace kovir::test;

// Lets Via travel through QTest::addColumn and QFETCH. The macro specialises a Qt template, so it
// has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(kovir::test::Via)

namespace {

// Ends right after the first complaint, without a trailing space. Later picks bring their own
// separator, as in ", сыпь ", so a test appends them to this constant directly.
const QString kMorbi = "\r\nAn. morbi\r\nСчитает себя больным(ой) в течение 2 дней, когда появились жалобы на зуд";
// The space before the full stop comes from the animal field, which stays empty here: "брат", a
// space, nothing, then ". ".
const QString kEpidemiology = "\r\nЭпиданамнез\r\nИсточник заболевания: брат . Контакты: нет. ";
// Not part of the composed text: it is added on the way into the document while Option1 is
// selected, which is the state the dialog opens in.
const QString kNotBurdened = "\r\nАллергоанамнез не отягощён. ";

// The casts yield null for a null pointer, so a missing control ends in the fallback text and
// shows up as a readable mismatch. QAbstractButton covers push buttons, check boxes and radio
// buttons in one branch; a group box needs its own because its text is a title.
QString caption_of(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return "<no caption>";
}

// A missing control reads as disabled, so a check for "disabled" says something only beside one
// that has seen the same names enabled. isEnabled() also turns false when a parent widget is
// disabled.
bool enabled(QWidget* d, const char* name)
{
    QWidget* w = control(d, name);
    return w && w->isEnabled();
}

// Accepts any checkable button, so it serves Check1 and the Option buttons alike. A missing
// control reads as unchecked.
bool checked(QWidget* d, const char* name)
{
    auto* b = control<QAbstractButton>(d, name);
    return b && b->isChecked();
}

QString combo_text(QWidget* d, const char* name)
{
    auto* c = control<QComboBox>(d, name);
    return c ? c->currentText() : "<none>";
}

} // namespace

class TestAnamnesisDialog : public QObject {
    Q_OBJECT

private slots:
    void opens_in_its_design_state_data()
    {
        // Both ways of opening the dialog run through the same expectations, so neither can show a
        // different initial state.
        QTest::addColumn<Via>("via");
        QTest::newRow("menu") << Via::Menu;
        QTest::newRow("toolbar") << Via::Toolbar;
    }
    void opens_in_its_design_state()
    {
        QFETCH(Via, via);
        Sandbox sb;
        // Stored before the window is created, so that the complaint list has one entry beyond its
        // built-in ones; the test later expects it at the end.
        store_list(sb, "db1", {"мокнутие"});
        auto w = shown_window(sb);
        QString caption, front_tab, onset, month, day, year;
        QStringList tabs, captions, list1, unit_items, month_items, year_items, day_items;
        QStringList blank_texts, completing;
        int year_count = 0;
        QStringList option_groups;
        bool allergens_enabled = true, not_burdened = false;
        // Everything is copied into the locals above while the dialog is up, since the widgets are
        // reachable only through d inside this call.
        QVERIFY(in_anamnesis(w.get(), via, [&](QWidget* d) {
            caption = d->windowTitle();
            auto* sstab = control<QTabWidget>(d, "SSTab1");
            for (int i = 0; i < sstab->count(); ++i)
                tabs << sstab->tabText(i);
            front_tab = sstab->tabText(sstab->currentIndex());
            // Each caption is joined to its control's name, so that a mismatch in the long list
            // below tells which control is wrong.
            for (const char* name :
                 {"Label1",    "Label2",    "Label3",    "Label4",   "Label5",    "Label6",    "Label7",    "Label8",
                  "Label9",    "Frame1",    "Frame2",    "Frame3",   "Check1",    "Option1",   "Option2",   "Option3",
                  "Option4",   "Option5",   "Option6",   "Command1", "Command2",  "Command3",  "Command4",  "Command5",
                  "Command6",  "Command7",  "Command8",  "Command9", "Command10", "Command11", "Command12", "Command13",
                  "Command14", "Command15", "Command16", "Command17"})
                captions << QString(name) + "=" + caption_of(control(d, name));
            list1 = items(control<QListWidget>(d, "List1"));
            unit_items = items(control<QComboBox>(d, "Combo5"));
            onset = combo_text(d, "Combo6");
            month = combo_text(d, "Combo9");
            month_items = items(control<QComboBox>(d, "Combo9"));
            day = combo_text(d, "Combo8");
            day_items = items(control<QComboBox>(d, "Combo8"));
            year = combo_text(d, "Combo10");
            year_items = items(control<QComboBox>(d, "Combo10"));
            year_count = year_items.size();
            // Line edits and combos are read directly. Whatever is neither, such as the
            // composition box Text1, goes through composed(). Combo5 belongs here although it has
            // items: it must open with no unit chosen.
            for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text7", "Combo5", "Combo7"}) {
                QWidget* c = control(d, name);
                const QString t = qobject_cast<QLineEdit*>(c) ? static_cast<QLineEdit*>(c)->text()
                    : qobject_cast<QComboBox*>(c)             ? static_cast<QComboBox*>(c)->currentText()
                                                              : composed(d, name);
                blank_texts << QString(name) + "=" + t;
            }
            // Qt gives an editable combo a completer by default, so an empty result means that
            // completion was switched off for each of them. Otherwise a typed "7" could turn into
            // "70" in the year field.
            for (auto* combo : d->findChildren<QComboBox*>())
                if (combo->completer())
                    completing << combo->objectName();
            // Joined with "or", so a single enabled control is enough to fail the
            // QVERIFY(!allergens_enabled) below.
            allergens_enabled = enabled(d, "Combo3") || enabled(d, "Command11") || enabled(d, "Command12");
            not_burdened = checked(d, "Option1");
            // Two questions, two groups: the allergy history and the admission route.
            for (const char* name : {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"}) {
                // An ungrouped button leaves this empty and gives "Option1=". The expected strings
                // also fix the order in which the group returns its buttons.
                QStringList members;
                if (QButtonGroup* group = control<QRadioButton>(d, name)->group())
                    for (QAbstractButton* b : group->buttons())
                        members << b->objectName();
                option_groups << QString(name) + "=" + members.join(',');
            }
            close_without_entering(d, "Command13");
        }));
        QCOMPARE(caption, QString("Анамнез"));
        QCOMPARE(tabs, QStringList({"Ан. заболевания", "Ан. жизни", "Аллергоанамнез", "Эпиданамнез"}));
        QCOMPARE(front_tab, QString("Эпиданамнез"));
        QCOMPARE(captions,
                 QStringList({"Label1=Болен(а) в течение",
                              "Label2=Начало заболевания",
                              "Label3=Последнее обострение",
                              "Label4=Начало заболевания",
                              "Label5=Дата",
                              "Label6=Человек",
                              "Label7=Жалобы",
                              "Label8=Животное",
                              "Label9=Контакты",
                              "Frame1=Перенесённые заболевания",
                              "Frame2=Хр. заболевания",
                              "Frame3=Источник заболевания",
                              "Check1=Операции, травмы отрицает",
                              "Option1=Не отягощён",
                              "Option2=Отмечает реакцию на",
                              "Option3=Самотёк",
                              "Option4=Скорая помощь",
                              "Option5=План",
                              "Option6=Поликлиника",
                              "Command1=Ввести",
                              "Command2=Очистить",
                              "Command3=Удалить",
                              "Command4=Ввести",
                              "Command5=Ввести",
                              "Command6=Справка",
                              "Command7=Ввести",
                              "Command8=Удалить",
                              "Command9=Удалить",
                              "Command10=Ввести",
                              "Command11=Ввести",
                              "Command12=Удалить",
                              "Command13=Закрыть",
                              "Command14=Самолечение",
                              "Command15=Удалить",
                              "Command16=Ввести",
                              "Command17=Ввести"}));
        // The window's own complaint list is the reference, so the built-in entries are not
        // repeated here; only the stored addition is spelled out, in last place.
        QCOMPARE(list1, w->complaint_entries());
        QCOMPARE(list1.last(), QString("мокнутие"));
        QCOMPARE(unit_items, QStringList({"часов", "дней", "месяцев", "лет"}));
        QCOMPARE(onset, QString("постепенное"));
        QCOMPARE(blank_texts, QStringList({"Text1=", "Text2=", "Text3=", "Text4=", "Text7=", "Combo5=", "Combo7="}));
        // The default is in the genitive to fit "01 апреля 00", while the items are nominative.
        // The field therefore shows a text that is not among its items.
        QCOMPARE(month, QString("апреля"));
        QCOMPARE(month_items,
                 QStringList({"январь", "февраль", "март", "апрель", "май", "июнь", "июль", "август", "сентябрь",
                              "октябрь", "ноябрь", "декабрь"}));
        QCOMPARE(day, QString("01"));
        QCOMPARE(day_items.size(), 31);
        QCOMPARE(day_items.last(), QString("31"));
        QCOMPARE(year, QString("00"));
        // Two-digit years from 00 to 99. The first entry proves the leading zero, and index 10
        // holding "10" proves that text and position run together.
        QCOMPARE(year_count, 100);
        QCOMPARE(year_items.first(), QString("00"));
        QCOMPARE(year_items.at(10), QString("10"));
        QCOMPARE(year_items.last(), QString("99"));
        QCOMPARE(completing, QStringList());
        QVERIFY(!allergens_enabled);
        QVERIFY(not_burdened);
        const QString routes = "Option3,Option4,Option5,Option6";
        QCOMPARE(option_groups,
                 QStringList({"Option1=Option1,Option2", "Option2=Option1,Option2", "Option3=" + routes,
                              "Option4=" + routes, "Option5=" + routes, "Option6=" + routes}));
    }

    // The worked case: 2 дней, then "зуд", "сыпь", "боль"; once alone, once after the epidemiological paragraph.
    void complaint_picks_data()
    {
        // The second row has a paragraph in place before the first complaint, which shows that a
        // pick appends to the composed text and does not replace it.
        QTest::addColumn<Via>("via");
        QTest::addColumn<bool>("epidemiology_first");
        QTest::newRow("nothing composed before, from the menu") << Via::Menu << false;
        QTest::newRow("after the epidemiological paragraph, from the toolbar") << Via::Toolbar << true;
    }
    void complaint_picks()
    {
        QFETCH(Via, via);
        QFETCH(bool, epidemiology_first);
        Sandbox sb;
        auto w = shown_window(sb);
        // Gives the document earlier content, so the last check can show that the anamnesis is
        // added behind it.
        w->set_document_text("Больной(-ая) Иванов\r\n");
        QString text1;
        QVERIFY(in_anamnesis(w.get(), via, [&](QWidget* d) {
            if (epidemiology_first) {
                type_into(d, "Text3", "брат");
                type_into(d, "Text4", "нет");
                click_control(d, "Command17");
            }
            // Duration and unit must be in place before the first click on a complaint: that pick
            // writes them into the opening sentence, and later picks add only the complaint
            // itself.
            type_into(d, "Text2", "2");
            auto* unit = control<QComboBox>(d, "Combo5");
            bring_to_front(unit);
            // Index 1 is "дней" in the order "часов", "дней", "месяцев", "лет".
            pick_in_combo(unit, 1);
            auto* list1 = control<QListWidget>(d, "List1");
            click_item(list1, "зуд");
            click_item(list1, "сыпь");
            click_item(list1, "боль");
            // Read before Command1, because the composed text is needed on its own: the document
            // gets it with the allergy sentence added.
            text1 = composed(d);
            click_control(d, "Command1");
        }));
        const QString before = epidemiology_first ? kEpidemiology : QString();
        // The first pick closes the opening sentence, as in "жалобы на зуд", and the next two
        // follow as ", сыпь " and ", боль ", each with its trailing space.
        QCOMPARE(text1, before + kMorbi + ", сыпь , боль ");
        QCOMPARE(w->get_document_text(), "Больной(-ая) Иванов\r\n" + text1 + kNotBurdened);
    }

    // Presses Command5 three times with different fields filled. Each press appends whatever the
    // onset, exacerbation and route fields yield at that moment, so the text is cleared once to
    // look at the second result alone.
    void onset_and_admission_route()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        QString default_onset, exacerbation, after_route;
        bool reacts_to_after = false, allergens_enabled = false;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            click_control(d, "Command5");
            default_onset = composed(d);
            // With the text and the onset both emptied, the next press can yield only the
            // exacerbation sentence. Its unit was never chosen, hence the two spaces in "2
            // назад".
            control<CompositionBox>(d, "Text1")->clear_text();
            control<QComboBox>(d, "Combo6")->setEditText(QString());
            type_into(d, "Text7", "2");
            click_control(d, "Command5");
            exacerbation = composed(d);
            // "Отмечает реакцию на" enables the allergens; an admission route picked afterwards leaves it.
            click_control(d, "Option2");
            // Goes back and forth so that the state seen at the end results from the last click on
            // Option2 and not from a first-time effect. Option4 then belongs to the other group
            // and must not undo it.
            click_control(d, "Option1");
            click_control(d, "Option2");
            click_control(d, "Option4");
            reacts_to_after = checked(d, "Option2") && !checked(d, "Option1");
            allergens_enabled = enabled(d, "Combo3") && enabled(d, "Command11") && enabled(d, "Command12");
            click_control(d, "Command5");
            after_route = composed(d);
            click_control(d, "Command1");
        }));
        QCOMPARE(default_onset, QString("Отмечает постепенное начало заболевания. "));
        QCOMPARE(exacerbation, QString("Последнее обострение отмечает 2  назад. "));
        QVERIFY(reacts_to_after);
        QVERIFY(allergens_enabled);
        // Nothing was cleared between the second and third press, so the exacerbation sentence
        // stands twice: once from before, once again with the ambulance sentence behind it.
        QCOMPARE(after_route,
                 exacerbation
                     + "Последнее обострение отмечает 2  назад. "
                       "Доставлен(а) в стационар бригадой СМП. ");
        // No allergy sentence: "Отмечает реакцию на" is selected.
        QCOMPARE(w->get_document_text(), after_route);
    }

    // Picking "План" keeps "Не отягощён" on its own tab, so its sentence is written too.
    void admission_route_leaves_the_allergy_history()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        bool not_burdened = false, planned = false;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            click_control(d, "Option5");
            // The onset field still holds its default, so this press writes the onset sentence as
            // well as the one for the planned route.
            click_control(d, "Command5");
            not_burdened = checked(d, "Option1");
            planned = checked(d, "Option5");
            click_control(d, "Command1");
        }));
        QVERIFY(not_burdened);
        QVERIFY(planned);
        // The document was empty, so it now holds just the two composed sentences and the allergy
        // sentence. The latter brings its own line break.
        QCOMPARE(w->get_document_text(),
                 "Отмечает постепенное начало заболевания. "
                 "Госпитализирован(а) в плановом порядке. "
                     + kNotBurdened);
    }

    // Option2 opens the allergen controls and Option1 closes them. The text composed in between
    // has to survive the switch back.
    void allergens_follow_their_options()
    {
        Sandbox sb;
        // The two equal arguments are the section and the key stem: the entries are kept under
        // names such as "alle(0)", with their count under "alle".
        store_section_list(sb, "alle", "alle", {"пенициллин", "пыль"});
        store_section_list(sb, "sab", "sab", {"корь"});
        auto w = shown_window(sb);
        // Each flag starts with the value that fails its check, so a lambda that never ran could
        // not pass by accident.
        bool after_option2 = false, after_option1 = true;
        QString text1;
        QVERIFY(in_anamnesis(w.get(), Via::Toolbar, [&](QWidget* d) {
            // Has to come first, since the allergen list and its two buttons are disabled while
            // Option1 is selected.
            click_control(d, "Option2");
            after_option2 = enabled(d, "Combo3") && enabled(d, "Command11") && enabled(d, "Command12");
            double_click_entry(d, "Combo3", "пенициллин");
            double_click_entry(d, "Combo3", "пыль");
            double_click_entry(d, "Combo1", "корь");
            click_control(d, "Option1");
            after_option1 = enabled(d, "Combo3") || enabled(d, "Command11") || enabled(d, "Command12");
            // Read after Option1 has been chosen again: disabling the controls takes nothing out
            // of what was already composed.
            text1 = composed(d);
            close_without_entering(d, "Command13");
        }));
        QVERIFY(after_option2);
        QVERIFY(!after_option1);
        // An allergen writes no "An. vitae": the past disease afterwards still carries the heading.
        QCOMPARE(text1,
                 QString("\r\nОтмечает аллергическую реакцию на пенициллин; пыль; "
                         "\r\nAn. vitae:\r\nИз перенесенных заболеваний отмечает корь; "));
    }

    // The three life-history lists, each with one entry or two; *date* is the default.
    void life_history_data()
    {
        QTest::addColumn<QStringList>("picks"); // "ComboN:entry"
        QTest::addColumn<QString>("expected");
        // The heading is written once, by the first pick of any of the three lists. Past diseases
        // write it with a colon; chronic ones then start a new line, and the operation follows on
        // the same line.
        QTest::newRow("past first: the heading with its colon, chronic on a new line")
            << QStringList{"Combo1:корь", "Combo1:краснуха", "Combo2:гастрит", "Combo4:аппендэктомия"}
            << "\r\nAn. vitae:\r\nИз перенесенных заболеваний отмечает корь; краснуха; "
               "\r\nИз хронических заболеваний отмечает гастрит; "
               "Перенес(ла) аппендэктомия, дата: 01 апреля 00 г. ";
        // The reverse order gives different text: the heading has no colon, and the past diseases
        // continue on the line of the chronic ones.
        QTest::newRow("chronic first: the heading without a colon")
            << QStringList{"Combo2:гастрит", "Combo1:корь"}
            << "\r\nAn. vitae\r\nИз хронических заболеваний отмечает гастрит; "
               "Из перенесенных заболеваний отмечает корь; ";
        // The first operation has the verb and ends in "г. "; the second drops the verb and ends
        // in "г.; ".
        QTest::newRow("two operations with the default date")
            << QStringList{"Combo4:аппендэктомия", "Combo4:перелом"}
            << "\r\nAn. vitae\r\nПеренес(ла) аппендэктомия, дата: 01 апреля 00 г. "
               "перелом, дата: 01 апреля 00 г.; ";
    }
    void life_history()
    {
        QFETCH(QStringList, picks);
        QFETCH(QString, expected);
        Sandbox sb;
        // All three lists are stored for every row, so a row may pick from any of them in any
        // order.
        store_section_list(sb, "sab", "sab", {"корь", "краснуха"});
        store_section_list(sb, "hr_sab", "hr_sab", {"гастрит"});
        store_section_list(sb, "oper", "oper", {"аппендэктомия", "перелом"});
        auto w = shown_window(sb);
        QString text1;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            for (const QString& pick : picks) {
                // Kept in a named variable because constData() points into it and must stay valid
                // throughout the call below. The section from index 1 on is everything behind the
                // first colon.
                const QByteArray combo = pick.section(':', 0, 0).toLatin1();
                double_click_entry(d, combo.constData(), pick.section(':', 1));
            }
            text1 = composed(d);
            close_without_entering(d, "Command13");
        }));
        QCOMPARE(text1, expected);
        QCOMPARE(w->get_document_text(), QString()); // "Закрыть" writes nothing
    }

    // Covers two matters in one opening: a date typed by hand reaches the sentence unchanged, and
    // the tick in Check1 disables the operation controls and adds the denial to the document.
    void typed_operation_date_and_denial()
    {
        Sandbox sb;
        store_section_list(sb, "oper", "oper", {"перелом"});
        auto w = shown_window(sb);
        QString text1, typed_year;
        QStringList disabled_when_ticked, enabled_when_unticked;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            auto* year = control<QComboBox>(d, "Combo10");
            // The default "00" goes first, so that the field holds nothing but the typed digit.
            // The month below is treated likewise.
            year->clearEditText();
            type_into(d, "Combo10", "7");
            typed_year = year->currentText();
            control<QComboBox>(d, "Combo9")->clearEditText();
            type_into(d, "Combo9", "ма");
            double_click_entry(d, "Combo4", "перелом");
            // Clicked three times in all: ticked to see the controls disabled, unticked to see
            // them enabled, and ticked again so that the dialog is left with operations denied.
            click_control(d, "Check1");
            // Only the names that meet the condition are collected, so comparing with the full
            // list later shows which control failed to follow.
            for (const char* name : {"Combo4", "Command4", "Command3", "Combo8", "Combo9", "Combo10"})
                if (!enabled(d, name))
                    disabled_when_ticked << name;
            click_control(d, "Check1");
            for (const char* name : {"Combo4", "Command4", "Command3", "Combo8", "Combo9", "Combo10"})
                if (enabled(d, name))
                    enabled_when_unticked << name;
            click_control(d, "Check1");
            click_control(d, "Option2"); // no "Аллергоанамнез не отягощён. "
            // The denial is not in this text yet, though the box is ticked; only Command1 adds it.
            text1 = composed(d);
            click_control(d, "Command1");
        }));
        // Typed texts stay as typed: no completion to "70" or "май".
        QCOMPARE(typed_year, QString("7"));
        QCOMPARE(text1, QString("\r\nAn. vitae\r\nПеренес(ла) перелом, дата: 01 ма 7 г. "));
        const QStringList all{"Combo4", "Command4", "Command3", "Combo8", "Combo9", "Combo10"};
        QCOMPARE(disabled_when_ticked, all);
        QCOMPARE(enabled_when_unticked, all);
        // The operation picked before the tick stays in the text, and the denial is put behind it.
        QCOMPARE(w->get_document_text(), text1 + "Операции, травмы отрицает. ");
    }

    void both_optional_sentences_come_after_the_composed_text()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        QString text1;
        QVERIFY(in_anamnesis(w.get(), Via::Toolbar, [&](QWidget* d) {
            // Ticked before anything is composed, to show that the place of the denial depends on
            // the final assembly and not on when the box was clicked.
            click_control(d, "Check1");
            click_control(d, "Command5");
            type_into(d, "Text4", "нет");
            click_control(d, "Command17");
            text1 = composed(d);
            click_control(d, "Command1");
        }));
        // Human and animal are both empty, so only the space between them is left before the full
        // stop: "заболевания:", two spaces, then ".".
        QCOMPARE(text1,
                 QString("Отмечает постепенное начало заболевания. "
                         "\r\nЭпиданамнез\r\nИсточник заболевания:  . Контакты: нет. "));
        // Fixes the order of the endings: first the denied operations, then the allergy sentence
        // on a line of its own.
        QCOMPARE(w->get_document_text(), text1 + "Операции, травмы отрицает. " + kNotBurdened);
    }

    // Clearing empties the text but not the memory of what was written. The dialog therefore goes
    // on with the wording for a later pick, without heading or opening sentence, until it is
    // opened again.
    void clearing_keeps_the_counters()
    {
        Sandbox sb;
        store_section_list(sb, "oper", "oper", {"перелом"});
        auto w = shown_window(sb);
        QString after_clear, next_opening;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            click_item(control<QListWidget>(d, "List1"), "зуд");
            double_click_entry(d, "Combo4", "перелом");
            // Before this click the complaint paragraph, the life-history heading and the first
            // operation have all been written, and the picks made afterwards still count on that.
            click_control(d, "Command2");
            click_item(control<QListWidget>(d, "List1"), "боль");
            double_click_entry(d, "Combo4", "перелом");
            after_clear = composed(d);
            close_without_entering(d, "Command13");
        }));
        // A new opening starts the picks afresh.
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            type_into(d, "Text2", "3");
            click_item(control<QListWidget>(d, "List1"), "боль");
            next_opening = composed(d);
            close_without_entering(d, "Command13");
        }));
        // "боль" comes as a second complaint with a leading comma, and "перелом" as a second
        // operation without the verb and with "г.; " at its end.
        QCOMPARE(after_clear, QString(", боль перелом, дата: 01 апреля 00 г.; "));
        // The opening sentence is back. No unit was chosen, so "3" is followed by its space and
        // then directly by the comma.
        QCOMPARE(next_opening,
                 QString("\r\nAn. morbi\r\nСчитает себя больным(ой) в течение 3 , когда появились "
                         "жалобы на боль"));
    }

    // An added entry goes to the end of the list, empties the edit field and is saved at once
    // together with the new count.
    void add_to_a_list_of_three()
    {
        Sandbox sb;
        store_section_list(sb, "sab", "sab", {"корь", "краснуха", "ветряная оспа"});
        auto w = shown_window(sb);
        QStringList shown, empty_add;
        QString edit_after;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            click_control(d, "Command7"); // an empty edit text adds nothing
            empty_add = entries_of(d, "Combo1");
            // The outer spaces are deliberate: the entry is kept exactly as typed, in the list and
            // on disk.
            type_into(d, "Combo1", " скарлатина ");
            click_control(d, "Command7");
            shown = entries_of(d, "Combo1");
            edit_after = control<SimpleCombo>(d, "Combo1")->text();
            close_without_entering(d, "Command13");
        }));
        QCOMPARE(empty_add, QStringList({"корь", "краснуха", "ветряная оспа"}));
        QCOMPARE(shown, QStringList({"корь", "краснуха", "ветряная оспа", " скарлатина "}));
        QCOMPARE(edit_after, QString());
        // Entries are numbered from 0 and the plain key holds their count, so the fourth entry is
        // sab(3) beside sab=4.
        QCOMPARE(
            on_disk(sb, "sab"),
            QStringList({"sab(0)=корь", "sab(1)=краснуха", "sab(2)=ветряная оспа", "sab(3)= скарлатина ", "sab=4"}));
        // The run state has to follow the store: three entries read at opening plus the one added
        // make 4.
        QCOMPARE(sb.state.anamnesis.past_disease_count, qint16(4));
    }

    // Delete acts only when an entry is selected and the edit field is not empty. Each half is
    // tried alone first and must leave the list unchanged.
    void delete_needs_a_selection_and_an_edit_text()
    {
        Sandbox sb;
        store_section_list(sb, "epid", "epid", {"кошка", "собака"});
        auto w = shown_window(sb);
        QStringList typed_only, cleared_edit, deleted;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            type_into(d, "Combo11", "кошка");
            click_control(d, "Command15"); // typed, nothing selected
            typed_only = entries_of(d, "Combo11");
            click_entry(d, "Combo11", "кошка");
            // Emptying the edit field by code leaves the clicked list entry in place, which gives
            // the case of a selection without text.
            control<SimpleCombo>(d, "Combo11")->edit()->clear();
            click_control(d, "Command15"); // selected, edit text empty
            cleared_edit = entries_of(d, "Combo11");
            click_entry(d, "Combo11", "кошка");
            click_control(d, "Command15");
            deleted = entries_of(d, "Combo11");
            close_without_entering(d, "Command13");
        }));
        QCOMPARE(typed_only, QStringList({"кошка", "собака"}));
        QCOMPARE(cleared_edit, QStringList({"кошка", "собака"}));
        QCOMPARE(deleted, QStringList({"собака"}));
        // The remaining entry moves down from epid(1) to epid(0), and no old epid(1) stays behind,
        // so the numbering has no gaps.
        QCOMPARE(on_disk(sb, "epid"), QStringList({"epid(0)=собака", "epid=1"}));
    }

    // The doctor who arrows through a kept list deletes what the edit field shows.
    void arrow_keys_pick_what_delete_deletes()
    {
        Sandbox sb;
        store_section_list(sb, "sab", "sab", {"ветрянка", "корь", "краснуха"});
        auto w = shown_window(sb);
        QString shown;
        QStringList left;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            click_entry(d, "Combo1", "корь");
            QListWidget* list = control<SimpleCombo>(d, "Combo1")->list();
            // The arrow key is meant for the list part of the combo, not its edit field, so the
            // list takes the focus before the key is sent.
            give_focus(list);
            QTest::keyClick(list, Qt::Key_Down);
            shown = control<SimpleCombo>(d, "Combo1")->text();
            click_control(d, "Command8");
            left = entries_of(d, "Combo1");
            close_without_entering(d, "Command13");
        }));
        // Down moves from "корь" to the entry below it. The edit field must follow, because the
        // next click deletes the selected entry and the doctor goes by the text shown.
        QCOMPARE(shown, QString("краснуха"));
        QCOMPARE(left, QStringList({"ветрянка", "корь"}));
        QCOMPARE(on_disk(sb, "sab"), QStringList({"sab(0)=ветрянка", "sab(1)=корь", "sab=2"}));
    }

    // The complaint list picks on Enter or Space as on a click; arrowing through it writes nothing.
    void complaints_are_picked_from_the_keyboard()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        QString after_arrows, after_enter, after_space;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            // Set before any key is pressed on the list, since the first pick writes duration and
            // unit into the sentence.
            type_into(d, "Text2", "2");
            control<QComboBox>(d, "Combo5")->setEditText("дней");
            auto* list1 = control<QListWidget>(d, "List1");
            bring_to_front(list1);
            give_focus(list1);
            // Sets the starting point by code; the Down key after it leads to "зуд" and the next
            // one to "боль". Neither the jump nor the arrows may compose anything.
            list1->setCurrentRow(2); // "сыпь"
            QTest::keyClick(list1, Qt::Key_Down);
            after_arrows = composed(d);
            QTest::keyClick(list1, Qt::Key_Return); // "зуд"
            after_enter = composed(d);
            QTest::keyClick(list1, Qt::Key_Down);
            QTest::keyClick(list1, Qt::Key_Space); // "боль"
            after_space = composed(d);
            close_without_entering(d, "Command13");
        }));
        QCOMPARE(after_arrows, QString());
        QCOMPARE(after_enter, kMorbi);
        // "сыпь" was the current row but never picked, so "боль" is the second complaint and not
        // the third.
        QCOMPARE(after_space, kMorbi + ", боль ");
    }

    void delete_the_only_entry()
    {
        Sandbox sb;
        store_section_list(sb, "alle", "alle", {"пенициллин"});
        auto w = shown_window(sb);
        // The placeholders differ from the empty results expected, so the test fails if the lambda
        // never assigns them.
        QStringList shown{"x"};
        QString edit_after{"x"};
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            // Option2 is needed here, as the allergen list and its delete button are disabled
            // until it is selected.
            click_control(d, "Option2");
            click_entry(d, "Combo3", "пенициллин");
            click_control(d, "Command12");
            shown = entries_of(d, "Combo3");
            edit_after = control<SimpleCombo>(d, "Combo3")->text();
            close_without_entering(d, "Command13");
        }));
        QCOMPARE(shown, QStringList());
        QCOMPARE(edit_after, QString());
        // An emptied list keeps its count key with 0. That is not the same as an absent key, which
        // falls back to the count held in the run state.
        QCOMPARE(on_disk(sb, "alle"), QStringList({"alle=0"}));
    }

    // The counts last the run: an absent count key reads as the count held since the last opening.
    void list_counts_last_the_run()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        QStringList second;
        // Two additions bring the count for "hr_sab" to 2 in the run state as well as in the
        // store.
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            type_into(d, "Combo2", "гастрит");
            click_control(d, "Command10");
            type_into(d, "Combo2", "бронхит");
            click_control(d, "Command10");
            close_without_entering(d, "Command13");
        }));
        // Drops the whole section and writes back the two entries without their count. The second
        // opening can then learn the number 2 only from the run state.
        sb.store->delete_section("hr_sab");
        sb.store->save_setting("hr_sab", "hr_sab(0)", "гастрит");
        sb.store->save_setting("hr_sab", "hr_sab(1)", "бронхит");
        QVERIFY(sb.store->sync());
        QVERIFY(in_anamnesis(w.get(), Via::Toolbar, [&](QWidget* d) {
            second = entries_of(d, "Combo2");
            close_without_entering(d, "Command13");
        }));
        QCOMPARE(second, QStringList({"гастрит", "бронхит"}));
    }

    // The rows hold texts that are not a whole number from 0 to 32767. The value 40000 is a proper
    // integer but too large for the qint16 in which the counts are kept.
    void a_count_that_is_no_count_reads_as_empty_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("text") << "много";
        QTest::newRow("negative") << "-1";
        QTest::newRow("beyond 16 bits") << "40000";
        QTest::newRow("fraction") << "1.5";
    }
    void a_count_that_is_no_count_reads_as_empty()
    {
        QFETCH(QString, count);
        Sandbox sb;
        store_section_list(sb, "oper", "oper", {"перелом"});
        // Replaces the valid count 1 written just above; the entry "перелом" itself remains in the
        // store.
        sb.store->save_setting("oper", "oper", count);
        sb.store->sync();
        auto w = shown_window(sb);
        QStringList shown{"x"}, after_add;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            shown = entries_of(d, "Combo4");
            type_into(d, "Combo4", "ожог");
            click_control(d, "Command4");
            after_add = entries_of(d, "Combo4");
            close_without_entering(d, "Command13");
        }));
        // The old entry is still stored, but the count decides how many are read, and an unusable
        // one counts as none.
        QCOMPARE(shown, QStringList());
        QCOMPARE(after_add, QStringList({"ожог"}));
        // Counting starts from 0, so the new entry is written to oper(0) over "перелом", and the
        // count becomes a valid 1.
        QCOMPARE(on_disk(sb, "oper"), QStringList({"oper(0)=ожог", "oper=1"}));
    }

    // A failed write is shown to the user, yet the deletion still holds in memory, so list and
    // store agree for the rest of the run.
    void unwritable_store_is_reported()
    {
        Sandbox sb;
        store_section_list(sb, "sab", "sab", {"корь", "краснуха"});
        auto w = shown_window(sb);
        QString message;
        QStringList shown;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            // A folder where the store's file should be: every write fails.
            QFile::remove(sb.ini_path());
            // mkdir() fails if the file is still there, so this also confirms that the removal
            // worked. The window was created before, while the store's file was intact.
            QVERIFY(QDir().mkdir(sb.ini_path()));
            click_entry(d, "Combo1", "корь");
            // The click is passed in as a function because the message box opens during it and has
            // to be read and closed before the click can return.
            message = message_text_of([&] { click_control(d, "Command8"); });
            shown = entries_of(d, "Combo1");
            close_without_entering(d, "Command13");
        }));
        // The helper joins title and text with "|", so the dialog's title is checked together with
        // the store's own error text.
        QCOMPARE(message, "Анамнез|" + store_write_error_text(*sb.store));
        // The list shows what the store holds, here only in memory.
        QCOMPARE(shown, QStringList({"краснуха"}));
        // One of the two entries is gone, and the count follows in memory although nothing could
        // be written.
        QCOMPARE(sb.store->get_setting("sab", "sab"), QString("1"));
    }

    void help_shows_the_anamnesis_pages()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        bool help_modal = false;
        QString help_title;
        QVERIFY(in_anamnesis(w.get(), Via::Menu, [&](QWidget* d) {
            // Set up before the click, because a modal window keeps the click from returning; the
            // handler reads the help window while it is open.
            auto help = on_modal("help", [&](QWidget* h) {
                help_modal = h->isModal();
                help_title = h->findChild<QLineEdit*>("Text2")->text();
            });
            click_control(d, "Command6");
            *help = false;
            click_control(d, "Command13");
        }));
        QVERIFY(help_modal);
        QCOMPARE(help_title, QString("Анамнез заболевания"));
    }
};

// Supplies the application object that widgets need. The .moc include has to follow the class, as
// the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestAnamnesisDialog)
#include "tst_anamnesis_dialog.moc"
