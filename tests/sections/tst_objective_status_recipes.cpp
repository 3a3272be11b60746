/*
 * Checks the list tables and the functions that turn clicks into text, with no window involved.
 * Table tests pin the page layout, the entry counts and the exact spelling of entries. The clicks
 * test replays rows of "list|entry" strings through objective_click, carrying one WrittenHeadings
 * from click to click, and compares the joined text and the refusals. That set decides whether a
 * heading is still due, so results depend on the order of the clicks.
 */
#include "sections/objective_status_recipes.h"

#include <QtTest>

using namespace kovir;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A click given as "List1|сухие".
struct Click {
    // Points to a list held elsewhere, so it is not deleted here. It may be null for an unknown
    // name, which clicks() checks before using it.
    const ObjectiveList* list;
    QString item;
};

Click parse_click(const QString& click_text)
{
    // Splits at the first bar and keeps the rest untouched: "List11|Суставы " gives the item
    // "Суставы " with its trailing space, which is part of the entry.
    const qsizetype bar = click_text.indexOf(u'|');
    return {find_objective_list(click_text.left(bar)), click_text.mid(bar + 1)};
}

} // namespace

class ObjectiveStatusRecipes : public QObject {
    Q_OBJECT
private slots:
    void lists_are_laid_out_on_four_pages();
    void every_class_entry_is_an_entry_of_its_list();
    void entries_keep_their_spaces_and_letters();
    void clicks_data();
    void clicks();
    void a_refused_click_writes_no_heading_later();
    void section_is_written_even_when_empty();
};

void ObjectiveStatusRecipes::lists_are_laid_out_on_four_pages()
{
    QStringList layout;
    // One string per list, as page:name:number of entries, with pages counted from 0. "0:List12:4"
    // is List12 on the first page with four entries. The order of the table is pinned as well.
    for (const ObjectiveList& list : objective_lists())
        layout << QStringLiteral("%1:%2:%3").arg(list.page).arg(list.object_name).arg(list.entries.size());
    QCOMPARE(layout,
             (QStringList{"0:List12:4", "0:List1:18", "0:List13:9", "1:List3:6", "1:List4:13", "1:List5:30",
                          "2:List6:13", "2:List11:20", "3:List10:69", "3:List9:5", "3:List7:7"}));
}

// A class entry spelt otherwise than its list entry would silently take the other separator.
void ObjectiveStatusRecipes::every_class_entry_is_an_entry_of_its_list()
{
    for (const ObjectiveList& list : objective_lists()) {
        for (const SeparatorClass& cls : list.classes) {
            // Stops at the first stray entry and names its list, since the same wording can occur
            // in several lists.
            for (const QString& entry : cls.entries)
                QVERIFY2(list.entries.contains(entry), qPrintable(list.object_name + ": " + entry));
        }
    }
}

void ObjectiveStatusRecipes::entries_keep_their_spaces_and_letters()
{
    const QStringList& nervous = find_objective_list("List10")->entries;
    // Looked up by position, so an entry inserted ahead of it in the table breaks this test even
    // when the spelling is intact.
    const QString long_entry = nervous.at(13);
    QCOMPARE(long_entry.size(), 12 + 96 + 35);
    QCOMPARE(long_entry,
             QStringLiteral("вертикальный") + QString(96, u' ') + QStringLiteral("Конвергенция сохранена, отсутствует"));
    // The same entry may stand in a list twice, so an entry's text does not identify a single row.
    QCOMPARE(nervous.count(QStringLiteral("D<S  ")), 2);
    QCOMPARE(nervous.count(QStringLiteral("сухожильные  рефлексы")), 1);
    QCOMPARE(nervous.count(QStringLiteral("сухожильные рефлексы")), 1);
    QCOMPARE(nervous.indexOf(QStringLiteral("сниженный ")), 41);
    QCOMPARE(find_objective_list("List11")->entries.first(), QStringLiteral("Суставы "));

    // "ЧCC ": Cyrillic Ч (U+0427), then Latin C (U+0043) twice and a space.
    WrittenHeadings written{QStringLiteral("List3")};
    // List3 is already marked as written, so no heading is put in front and the text begins with
    // the entry itself.
    const QString text
        = objective_click(*find_objective_list("List3"), QStringLiteral("ритмичные"), {"18", "72", "120", "80"}, written)
              .text;
    // "ритмичные" has 9 letters, so the first ", " is at 9 and the abbreviation starts at 11.
    const qsizetype at = text.indexOf(QStringLiteral(", ")) + 2;
    // Compared as code points because the Latin and Cyrillic letters look the same on screen and
    // in a failure message.
    QCOMPARE(text.mid(at, 4).toUcs4(), (QList<uint>{0x0427, 0x0043, 0x0043, 0x0020}));
}

void ObjectiveStatusRecipes::clicks_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("signs"); // ЧДД, ЧСС, АД upper, АД lower
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("refusals"); // "message / title / the box to fill" of each refused click

    // Enough for the lists that do not quote vital signs; for List13 and List3 it leads to a
    // refusal.
    const QStringList none{"", "", "", ""};
    // The lead-in "Состояние " or "Кожные покровы " comes first, then entry and separator:
    // "удовлетворительное. ", "физиологической окраски, ", "сухие; ".
    QTest::newRow("general state, then skin")
        << QStringList{"List12|удовлетворительное", "List1|физиологической окраски", "List1|сухие"} << none
        << QStringLiteral("Состояние удовлетворительное. Кожные покровы физиологической окраски, сухие; ")
        << QStringList{};
    // The lead-in is repeated with each pick, unlike the skin list's, which comes once.
    QTest::newRow("general state has no heading")
        << QStringList{"List12|тяжёлое", "List12|тяжёлое"} << none
        << QStringLiteral("Состояние тяжёлое. Состояние тяжёлое. ") << QStringList{};
    // Three separators in one list: a blank after "дермографизм" and "белый", ", " after "бледные"
    // and "; " after "стойкий".
    QTest::newRow("skin, each class") << QStringList{"List1|дермографизм", "List1|белый", "List1|бледные",
                                                     "List1|стойкий"}
                                      << none << QStringLiteral("Кожные покровы дермографизм белый бледные, стойкий; ")
                                      << QStringList{};

    QTest::newRow("breathing without ЧДД")
        << QStringList{"List13|везикулярное"} << none << QString() << QStringList{"Введите ЧДД / ЧДД не введён / ЧДД"};
    // "везикулярное" brings the rate with it, "хрипы расс. сухие" ends in a blank so that a side
    // can follow, and "слева" closes with ". ".
    QTest::newRow("breathing, each class")
        << QStringList{"List13|везикулярное", "List13|хрипы расс. сухие", "List13|слева"}
        << QStringList{"18", "", "", ""}
        << CRLF + "Система дыхания" + CRLF + "В лёгких дыхание везикулярное, ЧДД 18 в мин, хрипы расс. сухие слева. "
        << QStringList{};
    // The rate is quoted as free text, so "около 20" passes; only an empty box is refused.
    QTest::newRow("ЧДД as typed, not validated")
        << QStringList{"List13|жёсткое"} << QStringList{"около 20", "", "", ""}
        << CRLF + "Система дыхания" + CRLF + "В лёгких дыхание жёсткое, ЧДД около 20 в мин, " << QStringList{};

    QTest::newRow("heart without ЧСС") << QStringList{"List3|ясные"} << QStringList{"18", "", "120", "80"} << QString()
                                       << QStringList{"Введите ЧСС / ЧСС не введён / ЧСС"};
    // The breathing rate is empty here too, yet the refusal concerns pressure alone: this list
    // does not ask for ЧДД.
    QTest::newRow("heart without АД lower") << QStringList{"List3|ясные"} << QStringList{"", "72", "120", ""}
                                            << QString() << QStringList{"Введите АД / АД не введено / АД lower"};
    QTest::newRow("heart without АД upper") << QStringList{"List3|ритмичные"} << QStringList{"", "72", "", "80"}
                                            << QString() << QStringList{"Введите АД / АД не введено / АД upper"};
    // With several values missing only one refusal comes back, and the pulse is asked for before
    // the pressure.
    QTest::newRow("heart without anything")
        << QStringList{"List3|ритмичные"} << none << QString() << QStringList{"Введите ЧСС / ЧСС не введён / ЧСС"};
    // "ясные" needs the vital signs but does not quote them; "ритмичные" does, and its text ends
    // in "." with no blank after it.
    QTest::newRow("heart, each class") << QStringList{"List3|ясные", "List3|ритмичные"}
                                       << QStringList{"", "72", "120", "80"}
                                       << CRLF + "Система кровообращения" + CRLF
            + "Сердечные тоны ясные, ритмичные, ЧCC 72 в мин, АД 120 / 80."
                                       << QStringList{};

    QTest::newRow("lymph nodes, each class")
        << QStringList{"List4|паховые", "List4|безболезненные", "List4|подвижные"} << none
        << CRLF + "Лимфатическая система" + CRLF + "Лимфатические узлы паховые безболезненные, подвижные; "
        << QStringList{};
    QTest::newRow("digestion, each class")
        << QStringList{"List5|Язык", "List5|влажный", "List5|чистый", "List5|справа"} << none
        << CRLF + "Система пищеварения" + CRLF + "Язык влажный, чистый; справа; " << QStringList{};
    QTest::newRow("urinary, each class")
        << QStringList{"List6|мочеиспускание", "List6|безболезненное", "List6|свободное"} << none
        << CRLF + "Система мочеотделения" + CRLF + "мочеиспускание безболезненное, свободное; " << QStringList{};
    // "Суставы " carries its own space and gets another as separator, hence two. The remaining
    // clicks end in ", ", ". ", a blank and "; ".
    QTest::newRow("joints, each class") << QStringList{"List11|Суставы ", "List11|не изменены",
                                                       "List11|движения в полном объёме", "List11|в суставах",
                                                       "List11|справа"}
                                        << none
                                        << CRLF + "Костно-мышечная система" + CRLF
            + "Суставы  не изменены, движения в полном объёме. в суставах справа; "
                                        << QStringList{};
    // "D<S  " keeps both trailing spaces in front of its separator, giving "D<S  ; ".
    QTest::newRow("nervous, each class") << QStringList{"List10|зрачки", "List10|D<S  ", "List10|сухожильные  рефлексы",
                                                        "List10|сухожильные рефлексы", "List10|усилены"}
                                         << none
                                         << CRLF + "Нервная система" + CRLF
            + "зрачки D<S  ; сухожильные  рефлексы; сухожильные рефлексы усилены; "
                                         << QStringList{};
    QTest::newRow("nervous, the long entry")
        << QStringList{"List10|вертикальный" + QString(96, u' ') + "Конвергенция сохранена, отсутствует"} << none
        << CRLF + "Нервная система" + CRLF + "вертикальный" + QString(96, u' ') + "Конвергенция сохранена, отсутствует; "
        << QStringList{};
    // Repeated clicks are not filtered out; the third adds "сохранена; " again.
    QTest::newRow("repeated entries alike")
        << QStringList{"List10|сохранена", "List10|сохранены", "List10|сохранена"} << none
        << CRLF + "Нервная система" + CRLF + "сохранена; сохранены; сохранена; " << QStringList{};
    QTest::newRow("hearing, each class") << QStringList{"List9|Отмечается снижение слуха", "List9|справа"} << none
                                         << CRLF + "Органы слуха" + CRLF + "Отмечается снижение слуха справа. "
                                         << QStringList{};
    QTest::newRow("vision twice, heading once")
        << QStringList{"List7|зрачки D=S", "List7|зрачки D=S", "List7|Зрение без отклонения"} << none
        << CRLF + "Органы зрения" + CRLF + "зрачки D=S. зрачки D=S. Зрение без отклонения, " << QStringList{};
    // "справа" ends in ". " for List9 but in "; " for List11, so the separator belongs to the list
    // and not to the word. The return to List9 writes no second heading, and "слева. " simply
    // follows the joints' text.
    QTest::newRow("headings of several systems")
        << QStringList{"List9|справа", "List11|справа", "List9|слева"} << none
        << CRLF + "Органы слуха" + CRLF + "справа. " + CRLF + "Костно-мышечная система" + CRLF + "справа; слева. "
        << QStringList{};
}

void ObjectiveStatusRecipes::clicks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, signs);
    QFETCH(QString, expected);
    QFETCH(QStringList, refusals);

    // Filled by position, so the strings in a row must keep the order ЧДД, ЧСС, upper, lower.
    const VitalSigns vital{signs[0], signs[1], signs[2], signs[3]};
    // Shared by all clicks of a row and fresh for the next row, just as one opening of the dialog
    // remembers its headings.
    WrittenHeadings written;
    QString text;
    QStringList refused;
    for (const QString& click_text : clicks) {
        const Click click = parse_click(click_text);
        // Guards the test data: a misspelt entry would otherwise still produce text, with the
        // wrong separator, and mislead whoever reads the failure. The null check has to come
        // first.
        QVERIFY2(click.list && click.list->entries.contains(click.item), qPrintable(click_text));
        const ObjectiveClick result = objective_click(*click.list, click.item, vital, written);
        // A refusal must come with empty text, so that nothing half-written reaches the section.
        if (result.refusal) {
            QCOMPARE(result.text, QString());
            static const QHash<VitalSign, QString> box{{VitalSign::RespiratoryRate, "ЧДД"},
                                                       {VitalSign::HeartRate, "ЧСС"},
                                                       {VitalSign::Systolic, "АД upper"},
                                                       {VitalSign::Diastolic, "АД lower"}};
            refused << result.refusal->message + " / " + result.refusal->title + " / "
                    + box.value(result.refusal->missing);
        }
        text += result.text;
    }
    QCOMPARE(text, expected);
    QCOMPARE(refused, refusals);
}

void ObjectiveStatusRecipes::a_refused_click_writes_no_heading_later()
{
    const ObjectiveList& breathing = *find_objective_list("List13");
    WrittenHeadings written;
    // The braces give empty vital signs, so the breathing list refuses the click.
    QVERIFY(objective_click(breathing, QStringLiteral("справа"), {}, written).refusal);
    QVERIFY(written.isEmpty());
    QCOMPARE(objective_click(breathing, QStringLiteral("справа"), {"16", "", "", ""}, written).text,
             CRLF + "Система дыхания" + CRLF + "В лёгких дыхание справа. ");
    // Headings are remembered by the list's object name, and only once a click has been accepted.
    QCOMPARE(written, WrittenHeadings{QStringLiteral("List13")});
}

void ObjectiveStatusRecipes::section_is_written_even_when_empty()
{
    // The heading keeps its line breaks on both sides even with nothing after it; a text given is
    // appended unchanged.
    QCOMPARE(objective_section(QString()), CRLF + "Объективно" + CRLF);
    QCOMPARE(objective_section("Состояние тяжёлое. "), CRLF + "Объективно" + CRLF + "Состояние тяжёлое. ");
}

// No application object is created, so tests added here cannot use widgets.
QTEST_APPLESS_MAIN(ObjectiveStatusRecipes)
#include "tst_objective_status_recipes.moc"
