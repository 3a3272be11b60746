/*
 * Checks, without any window, the tables and text recipes behind the status localis and papules
 * dialogs. One test fixes the layout of the tables; the others feed rows of picks, combo and box
 * values or papule boxes to a recipe and compare the exact string, spaces included. Picks are
 * looked up in the same tables, so a row can use real entries only. Section rows start from the
 * values of a freshly opened dialog and change just the fields they are about, which shows how
 * each field alters the text.
 */
#include "sections/status_localis_recipes.h"

#include <QtTest>

using namespace kovir;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The pointer leads into the table passed in, so that table must outlive it; null means no list
// has this name.
const PickList* find_list(const std::vector<PickList>& lists, const QString& name)
{
    for (const PickList& list : lists) {
        if (list.object_name == name)
            return &list;
    }
    return nullptr;
}

// "sl.List3", "status1.List2": a list by dialog and name.
const PickList* pick_list(const QString& list_path)
{
    // The dialog has to be part of the path, because both dialogs have a List1, a List2 and a
    // List3: "sl.List3" is the rash character, "status1.List3" the background of the papules.
    const QString dialog = list_path.section(u'.', 0, 0);
    const QString name = list_path.section(u'.', 1);
    if (dialog == QLatin1String("status1"))
        return find_list(papule_lists(), name);
    // Any prefix other than "status1" ends up here. The two tables share no names, List1 to List3
    // being in one and List4 to List6 in the other, so the order of the search does not matter.
    if (const PickList* list = find_list(dermatological_lists(), name))
        return list;
    return find_list(urological_lists(), name);
}

// Every combo at its opening text, every box empty: the dialog as it opens.
StatusLocalisValues untouched()
{
    // The fields for the boxes are not set and stay empty. The combo texts must equal the opening
    // texts of the tables letter for letter, since a combo that differs from its opening text
    // counts as chosen.
    StatusLocalisValues v;
    v.extent = QStringLiteral("ограниченный");
    v.symmetry = QStringLiteral("симметричный");
    v.course = QStringLiteral("хронический");
    v.borders = QStringLiteral("Границы очагов поражения");
    v.dynamics = QStringLiteral("Динамика развития высыпаний");
    v.genitals = QStringLiteral("Наружные половые органы");
    v.urethral_lips = QStringLiteral("Губки уретры");
    v.urethral_discharge = QStringLiteral("Из уретры выделения");
    v.vulva_mucosa = QStringLiteral("Слизистая вульвы и влагалища");
    v.cervical_discharge = QStringLiteral("Из цервикального канала выделения");
    v.cervical_os = QStringLiteral("Зев");
    v.uterine_adnexa = QStringLiteral("Придатки матки");
    return v;
}

const QString kUntouchedDermatology = CRLF + "Локальный статус" + CRLF + "     Дерматологический статус" + CRLF
    + "Кожный процесс ограниченный, симметричный, хронический. " + "Локализуется на  в виде . Характер высыпаний . ";

} // namespace

// Needed for the values to be stored in a table column and fetched again; the type must be
// complete at this point.
Q_DECLARE_METATYPE(StatusLocalisValues)

class StatusLocalisRecipes : public QObject {
    Q_OBJECT
private slots:
    void tables_hold_their_controls();
    void picks_data();
    void picks();
    void section_data();
    void section();
    void papules_data();
    void papules();
};

void StatusLocalisRecipes::tables_hold_their_controls()
{
    QStringList layout;
    // Each list becomes one string, list, box and number of entries, such as "List1>Text1:14", so
    // a list that is moved, tied to another box or given one entry more shows up in a single
    // comparison.
    for (const auto* lists : {&dermatological_lists(), &urological_lists(), &papule_lists()}) {
        for (const PickList& list : *lists) {
            layout << QStringLiteral("%1>%2:%3").arg(list.object_name, list.box_name).arg(list.entries.size());
            for (const PickSeparatorClass& cls : list.classes) {
                // A class sets the separator for the entries it names. A name that is not in its
                // list, even by a missing trailing space, would never match a pick.
                for (const QString& entry : cls.entries)
                    QVERIFY2(list.entries.contains(entry), qPrintable(list.object_name + ": " + entry));
            }
        }
    }
    // The last three are the papule lists, which reuse names from the first three and stand in the
    // order form, surface, background.
    QCOMPARE(layout,
             (QStringList{"List1>Text1:14", "List2>Text2:31", "List3>Text3:7", "List4>Text4:6", "List5>Text5:18",
                          "List6>Text6:14", "List2>Text2:3", "List1>Text1:6", "List3>Text3:5"}));
    // The urological combos open on their first item, which means nothing is chosen.
    for (const StatusCombo& combo : urological_combos())
        QCOMPARE(combo.items.first(), combo.opening_text);
    // Index 1 is List2, the elements, by the layout above; the papule element must be there in
    // exactly this spelling for a pick to be recognised.
    QVERIFY(dermatological_lists()[1].entries.contains(kPapuleElement.toString()));
}

void StatusLocalisRecipes::picks_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("expected");

    // Commas stand between picks only, so nothing trails after the last one.
    QTest::newRow("localisation") << "sl.List1" << QStringList{"лице", "груди", "спине"} << "лице, груди, спине";
    // The entry "розеол " ends in a space of its own, which stays in front of the comma.
    QTest::newRow("elements keep trailing spaces") << "sl.List2" << QStringList{"розеол ", "папул"} << "розеол , папул";
    QTest::newRow("rash character: comma after the first pick only")
        << "sl.List3" << QStringList{"очаговый", "мономорфный ", "полиморфный"} << "очаговый, мономорфный полиморфный";
    // Here the separator follows every pick, the last one too, because the next part of the
    // section is written straight after the box.
    QTest::newRow("cervix") << "sl.List4" << QStringList{"розовая", "имеются Ovuli Naboti"}
                            << "розовая; имеются Ovuli Naboti; ";
    QTest::newRow("scrotum, by class") << "sl.List5" << QStringList{"правое", "яичко увеличенное", "плотное"}
                                       << "правое яичко увеличенное, плотное; ";
    // Traced pick by pick: "без патологии" takes ". ", "кожные покровы" a space, "синюшные" ", ",
    // "придаток" and "левого" a space each, "плотный" "; ".
    QTest::newRow("scrotum, every class")
        << "sl.List5" << QStringList{"без патологии", "кожные покровы", "синюшные", "придаток", "левого", "плотный"}
        << "без патологии. кожные покровы синюшные, придаток левого плотный; ";
    QTest::newRow("prostate, every class")
        << "sl.List6" << QStringList{"границы четкие", "срединная междолевая бороздка", "сглаженная", "болезненная"}
        << "границы четкие, срединная междолевая бороздка сглаженная, болезненная; ";
    QTest::newRow("papule form") << "status1.List2" << QStringList{"округлая ", "неправильная"}
                                 << "округлая , неправильная";
    QTest::newRow("papule background") << "status1.List3" << QStringList{"атрофия кожи "} << "атрофия кожи ";
}

void StatusLocalisRecipes::picks()
{
    QFETCH(QString, list);
    QFETCH(QStringList, items);
    QFETCH(QString, expected);

    const PickList* picked = pick_list(list);
    QVERIFY2(picked, qPrintable(list));
    // The flag and the box start afresh for each row, as in a dialog just opened, and both go into
    // every call, because the separator may depend on the earlier picks.
    bool first_pick_done = false;
    QString box;
    for (const QString& item : items) {
        // Stops a row with a misspelt entry, for example "мономорфный" without its trailing space,
        // which no click could ever produce.
        QVERIFY2(picked->entries.contains(item), qPrintable(item));
        box += pick_text(*picked, item, box, first_pick_done);
    }
    QCOMPARE(box, expected);
}

void StatusLocalisRecipes::section_data()
{
    QTest::addColumn<StatusLocalisValues>("values");
    QTest::addColumn<QString>("papules");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing touched") << untouched() << QString() << kUntouchedDermatology;

    // Symmetry and course keep their opening words and are written all the same: for extent,
    // symmetry and course the opening text is a real value. For borders and dynamics it is only a
    // label, and they are written when it has been changed.
    StatusLocalisValues skin = untouched();
    skin.extent = QStringLiteral("распространенный");
    skin.localisation = QStringLiteral("лице, груди");
    skin.elements = QStringLiteral("папул");
    skin.rash_character = QStringLiteral("очаговый, мономорфный ");
    // The item's own space stays, so the text reads "четкие , ".
    skin.borders = QStringLiteral("четкие ");
    skin.dynamics = QStringLiteral("перифокальный рост отсутствует");
    QTest::newRow("skin described, with papules")
        << skin << QStringLiteral("форма округлая , поверхность плоская , перифокальный фон кожи неизменный . ")
        << CRLF + "Локальный статус" + CRLF + "     Дерматологический статус" + CRLF
            + "Кожный процесс распространенный, симметричный, хронический. Локализуется на лице, груди в виде папул. "
            + "Характер высыпаний очаговый, мономорфный . Границы очага поражения четкие , "
            + "перифокальный рост отсутствует.  Папулы: форма округлая , поверхность плоская , перифокальный фон кожи неизменный . ";

    StatusLocalisValues typed = untouched();
    // One trailing space is enough to differ from the opening text, so the label itself is written
    // as the value.
    typed.borders = QStringLiteral("Границы очагов поражения ");
    // An emptied combo also differs from its opening text: it adds no words but still its full
    // stop, which gives the ending ", . ".
    typed.dynamics = QStringLiteral("");
    QTest::newRow("a combo differing from its opening text is chosen")
        << typed << QString() << kUntouchedDermatology + "Границы очага поражения Границы очагов поражения , . ";

    // All kinds of urological values are filled in, but the genitals keep their opening text, and
    // that shuts out the whole block.
    StatusLocalisValues urology_unopened = untouched();
    urology_unopened.urethral_lips = QStringLiteral("розовые");
    urology_unopened.cervical_os = QStringLiteral("круглый");
    urology_unopened.cervix = QStringLiteral("розовая; ");
    urology_unopened.scrotum = QStringLiteral("без патологии. ");
    urology_unopened.prostate = QStringLiteral("плотная, ");
    QTest::newRow("urology filled, genitals unchosen") << urology_unopened << QString() << kUntouchedDermatology;

    StatusLocalisValues male = untouched();
    // The other urological fields are untouched or empty, so the block holds its heading and this
    // one sentence.
    male.genitals = QStringLiteral("сформированы по мужскому типу");
    QTest::newRow("genitals alone") << male << QString()
                                    << kUntouchedDermatology + CRLF + "     Урологический статус" + CRLF
            + "Наружные половые органы сформированы по мужскому типу. ";

    // Shows the order of the parts with every field filled. Nothing compares the fields with each
    // other, so cervix and prostate appear together. Combo values get a full stop, while box texts
    // end in whatever separator their last pick left: "плотная, " closes the section with a comma.
    StatusLocalisValues female = untouched();
    female.genitals = QStringLiteral("сформированы по женскому типу");
    female.urethral_lips = QStringLiteral("розовые");
    female.urethral_discharge = QStringLiteral("не отмечаются");
    female.vulva_mucosa = QStringLiteral("розовая");
    female.cervical_discharge = QStringLiteral("слизистые");
    female.cervical_os = QStringLiteral("круглый");
    female.uterine_adnexa = QStringLiteral("безболезненные");
    female.cervix = QStringLiteral("розовая; ");
    female.scrotum = QStringLiteral("без патологии. ");
    female.prostate = QStringLiteral("плотная, ");
    QTest::newRow("everything urological") << female << QString()
                                           << kUntouchedDermatology + CRLF + "     Урологический статус" + CRLF
            + "Наружные половые органы сформированы по женскому типу. Губки уретры розовые. "
            + "Из уретры выделения не отмечаются. Слизистая вульвы и влагалища розовая. "
            + "Из цервикального канала выделения слизистые. Зев круглый. Придатки матки безболезненные. "
            + "Шейка матки розовая; Органы мошонки: без патологии. Предстательная железа плотная, ";
}

void StatusLocalisRecipes::section()
{
    QFETCH(StatusLocalisValues, values);
    QFETCH(QString, papules);
    QFETCH(QString, expected);
    QCOMPARE(status_localis_section(values, papules), expected);
}

void StatusLocalisRecipes::papules_data()
{
    QTest::addColumn<QStringList>("boxes"); // form, surface, background
    QTest::addColumn<QString>("expected");
    // An empty box leaves its label and punctuation in place, so the result is never an empty
    // string.
    QTest::newRow("all empty") << QStringList{"", "", ""} << "форма , поверхность , перифокальный фон кожи . ";
    QTest::newRow("filled")
        << QStringList{"округлая , неправильная", "бугристая", "воспалительный "}
        << "форма округлая , неправильная, поверхность бугристая, перифокальный фон кожи воспалительный . ";
}

void StatusLocalisRecipes::papules()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, expected);
    // The boxes go in as form, surface and background, so each row must hold three strings in that
    // order.
    QCOMPARE(papule_description(boxes[0], boxes[1], boxes[2]), expected);
}

// The recipes work on strings alone, so no application object is created, unlike in the dialog
// test.
QTEST_APPLESS_MAIN(StatusLocalisRecipes)
#include "tst_status_localis_recipes.moc"
