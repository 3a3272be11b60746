// The lines the laboratory forms and the free-text result write, without widgets.

#include "sections/filled_sheets.h"
#include "sections/laboratory_forms.h"
#include "sections/laboratory_recipes.h"

#include <QtTest>

using namespace kovir;

namespace {

using Values = QHash<QString, QString>;

// Compares the names as text, not as pointers. The result refers to the element inside the form
// and is valid as long as the form is. A name that is not there ends the whole run through qFatal,
// which does not return, so a mistyped box cannot pass unnoticed.
const LabField& field_of(const LabForm& form, const char* box)
{
    for (const LabField& f : form.fields)
        if (qstrcmp(f.box, box) == 0)
            return f;
    qFatal("no box %s in %s", box, form.name);
}

// Keeps the order of form.fields, so comparing the result with a literal list checks the order as
// well as the names.
QStringList boxes_of(const LabForm& form)
{
    QStringList out;
    for (const LabField& f : form.fields)
        out << QLatin1String(f.box);
    return out;
}

// Runs parallel to boxes_of: the label at a given position belongs to the box at the same
// position.
QStringList labels_of(const LabForm& form)
{
    QStringList out;
    for (const LabField& f : form.fields)
        out << f.label;
    return out;
}

} // namespace

// Lets a pointer to a form be a column of the test table. It must stand at global scope, before
// the first addColumn that uses the type.
Q_DECLARE_METATYPE(const LabForm*)

class TestLaboratoryRecipes : public QObject {
    Q_OBJECT
private slots:
    void form_line_data();
    void form_line();
    void forms_list_their_boxes_in_written_order_data();
    void forms_list_their_boxes_in_written_order();
    void latin_and_cyrillic_lookalikes_stay_apart();
    void result_line_data();
    void result_line();
};

// The expected text is a line break, the heading, the date joined by dots, a colon with two
// spaces, and then the text before, the value and the text after for each filled box. Values maps
// the name of a box to what was typed in it.
void TestLaboratoryRecipes::form_line_data()
{
    QTest::addColumn<const LabForm*>("form");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("expected");

    // Shared by the first three rows, so that only the date differs between them. The one box
    // gives "Hb " + "120" + " г/л; ".
    const Values hb_only{{"Text13", "120"}};
    QTest::newRow("blood count, haemoglobin only")
        << &blood_count_form() << "05"
        << "03"
        << "06" << hb_only << QStringLiteral("\r\nКлинический анализ крови от 05.03.06:  Hb 120 г/л; ");
    QTest::newRow("no date picked: two dots alone")
        << &blood_count_form() << ""
        << ""
        << "" << hb_only << QStringLiteral("\r\nКлинический анализ крови от ..:  Hb 120 г/л; ");
    // The parts are neither padded nor checked: "5", "мар" and "2006" give 5.мар.2006.
    QTest::newRow("date typed as it stands")
        << &blood_count_form() << "5"
        << "мар"
        << "2006" << hb_only << QStringLiteral("\r\nКлинический анализ крови от 5.мар.2006:  Hb 120 г/л; ");

    // With no values the heading is still written and ends with its colon and two spaces.
    QTest::newRow("blood count, all empty")
        << &blood_count_form() << "05"
        << "03"
        << "06" << Values{} << QStringLiteral("\r\nКлинический анализ крови от 05.03.06:  ");
    QTest::newRow("biochemistry, all empty, no date") << &biochemistry_form() << ""
                                                      << ""
                                                      << "" << Values{} << QStringLiteral("\r\nБиохимия крови от ..:  ");
    // A box present with an empty string must count the same as a box missing from the hash:
    // neither its name nor its unit is written.
    QTest::newRow("urinalysis, boxes present but empty")
        << &urinalysis_form() << "01"
        << "12"
        << "99" << Values{{"Text1", ""}, {"Text22", ""}} << QStringLiteral("\r\nОбщий анализ мочи от 01.12.99:  ");

    // Nothing is trimmed. "Цвет " + " соломенно-жёлтый  " + " ; " leaves two spaces before the
    // word and three after it. Spaces inside a value stay as well.
    QTest::newRow("letters and spaces unchanged")
        << &urinalysis_form() << "05"
        << "03"
        << "06" << Values{{"Text22", " соломенно-жёлтый  "}, {"Text13", "10-12 в  п/зр"}}
        << QStringLiteral("\r\nОбщий анализ мочи от 05.03.06:  Цвет  соломенно-жёлтый   ; "
                          "Лейкоциты 10-12 в  п/зр  в п/зр; ");
    // The hash has no order of its own, so the sequence must come from the form: Text8 is its
    // first field, Text9 the eleventh and Text21 the last. The two spaces after 4,2 belong to the
    // form's text, not to the value.
    QTest::newRow("order of the sheet, not of the boxes")
        << &biochemistry_form() << "05"
        << "03"
        << "06" << Values{{"Text21", "5,1"}, {"Text8", "70"}, {"Text9", "4,2"}}
        << QStringLiteral("\r\nБиохимия крови от 05.03.06:  Общ. белок 70 г/л; К 4,2  ммоль/л; "
                          "Глюкоза 5,1 ммоль/л; ");

    // These three sheets bring their own values and expected text from the shared helper, so a
    // change to the wording of a form has to be matched there and not in this table.
    const test::FilledSheet blood = test::filled_blood_count_sheet();
    QTest::newRow("blood count, every row") << &blood_count_form() << "05"
                                            << "03"
                                            << "06" << blood.values << blood.expected;
    const test::FilledSheet bio = test::filled_biochemistry_sheet();
    QTest::newRow("biochemistry, every row") << &biochemistry_form() << "05"
                                             << "03"
                                             << "06" << bio.values << bio.expected;
    const test::FilledSheet urine = test::filled_urinalysis_sheet();
    QTest::newRow("urinalysis, every row") << &urinalysis_form() << "05"
                                           << "03"
                                           << "06" << urine.values << urine.expected;
}

void TestLaboratoryRecipes::form_line()
{
    QFETCH(const LabForm*, form);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(Values, values);
    QFETCH(QString, expected);
    // LabDate is filled by position, so the order day, month, year matters; the compiler would
    // accept swapped strings.
    QCOMPARE(lab_form_text(*form, LabDate{day, month, year}, values), expected);
}

// Pins the order of the fields, because that is the order in which the values are written. The
// numbers in the box names do not follow it: the blood count begins with Text13, then Text4.
// Moving a field in a form changes the text of the examination and fails here.
void TestLaboratoryRecipes::forms_list_their_boxes_in_written_order_data()
{
    QTest::addColumn<const LabForm*>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("labels");

    // caption is the title of the dialog and not the heading in the document, which for this form
    // reads "Клинический анализ крови".
    QTest::newRow("an_kr") << &blood_count_form() << "an_kr"
                           << "Общий анализ крови"
                           << QStringList{"Text13", "Text4", "Text3",  "Text10", "Text14", "Text6",  "Text1",
                                          "Text12", "Text2", "Text15", "Text9",  "Text8",  "Text11", "Text7"}
                           << QStringList{"Гемоглобин", "Эритроциты",    "Ретикулоциты", "Тромбоциты", "Лейкоциты",
                                          "Миелоциты",  "Метамиелоциты", "Палоякояд",    "Сегментояд", "Эозинофилы",
                                          "Базофилы",   "Лимфоциты",     "Моноциты",     "Соэ"};
    // "Билирубин св" stands twice, for Text5 and Text6, so a label does not identify a field; only
    // the box name does.
    QTest::newRow("bio") << &biochemistry_form() << "bio"
                         << "Биохимия крови"
                         << QStringList{"Text8",  "Text1",  "Text17", "Text2",  "Text3",  "Text4",  "Text5",
                                        "Text6",  "Text18", "Text7",  "Text9",  "Text10", "Text11", "Text12",
                                        "Text13", "Text14", "Text15", "Text19", "Text20", "Text16", "Text21"}
                         << QStringList{"Общий белок",
                                        "Альбумины",
                                        "Глобулины",
                                        "Мочевина",
                                        "Креатинин",
                                        "Билирубин общ",
                                        "Билирубин св",
                                        "Билирубин св",
                                        "Холестерин общ",
                                        "Cl",
                                        "K",
                                        "Na",
                                        "Ca",
                                        "Fe",
                                        "АлАт",
                                        "АсАт",
                                        "ЛДГ",
                                        "Фосфатаза щел",
                                        "Фосфатаза кисл",
                                        "Альфа-амилаза",
                                        "Глюкоза"};
    // Here too the title and the written heading differ: "Анализ мочи общий" against "Общий анализ
    // мочи".
    QTest::newRow("mocha") << &urinalysis_form() << "mocha"
                           << "Анализ мочи общий"
                           << QStringList{"Text1",  "Text22", "Text20", "Text19", "Text18", "Text17", "Text16", "Text15",
                                          "Text14", "Text4",  "Text13", "Text12", "Text11", "Text10", "Text9",  "Text8",
                                          "Text7",  "Text6",  "Text5",  "Text3",  "Text2",  "Text23"}
                           << QStringList{"Количество",    "Цвет",           "Прозрачность", "Относит. плотность",
                                          "Реакция",       "Белок",          "Глюклза",      "Плоский",
                                          "Переходный",    "Почечный",       "Лейкоциты",    "Эритроциты",
                                          "Гиалиновые",    "Зернистые",      "Восковидные",  "Эпителиальные",
                                          "Лейкоцитарные", "Эритроцитарные", "Пигментные",   "Слизь",
                                          "Соли",          "Бактерии"};
}

void TestLaboratoryRecipes::forms_list_their_boxes_in_written_order()
{
    QFETCH(const LabForm*, form);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, labels);
    QCOMPARE(QLatin1String(form->name), name);
    QCOMPARE(form->caption, caption);
    // Comparing whole lists catches a missing, an extra and a moved field alike, and Qt Test
    // reports the first position that differs.
    QCOMPARE(boxes_of(*form), boxes);
    QCOMPARE(labels_of(*form), labels);
}

void TestLaboratoryRecipes::latin_and_cyrillic_lookalikes_stay_apart()
{
    // Spelled out by code point: the lookalikes cannot be told apart on the screen.
    const LabForm& blood = blood_count_form();
    // "Hb " is Latin throughout, while the multiplication sign in the two checks below is the
    // Cyrillic letter U+0445, which looks like a Latin x. Retyping either on the other keyboard
    // layout changes the document without any visible sign.
    QCOMPARE(field_of(blood, "Text13").before, QLatin1String("Hb "));
    QCOMPARE(field_of(blood, "Text4").after, u" \u0445 10^12/\u043B; ");
    QCOMPARE(field_of(blood, "Text10").after, u" \u0445 10^9/\u043B; ");

    const LabForm& bio = biochemistry_form();
    QCOMPARE(field_of(bio, "Text7").before, QLatin1String("Cl "));
    QCOMPARE(field_of(bio, "Text10").before, QLatin1String("Na "));
    QCOMPARE(field_of(bio, "Text12").before, QLatin1String("Fe "));
    // Potassium and calcium are written in Cyrillic, U+041A and U+0421 U+0430, unlike Cl, Na and
    // Fe above, which are Latin.
    QCOMPARE(field_of(bio, "Text9").before, u"\u041A ");
    QCOMPARE(field_of(bio, "Text11").before, u"\u0421\u0430 ");
    // The labels of the same five boxes are Latin without exception. For Text9 and Text11 the
    // label and the written text therefore look the same but differ: "K" is U+004B on the sheet
    // and U+041A in the document.
    for (const char* box : {"Text7", "Text9", "Text10", "Text11", "Text12"}) {
        const QString label = field_of(bio, box).label;
        // Characters below 0x80 are ASCII. Cyrillic letters start at 0x400, so a single one fails
        // the check, and the message names the box.
        QVERIFY2(std::all_of(label.begin(), label.end(), [](QChar c) { return c.unicode() < 0x80; }), box);
    }
    // This text ends at the full stop, with no space after it, unlike the others checked here.
    QCOMPARE(field_of(bio, "Text20").before,
             u"\u0424\u043E\u0441\u0444\u0430\u0442\u0430\u0437\u0430 "
             u"\u043A\u0438\u0441\u043B.");
}

// The line is a space, the name of the examination, " от ", the date parts separated by spaces, ":
// " and the result. It opens with a space and not a line break, so it continues the current line.
void TestLaboratoryRecipes::result_line_data()
{
    QTest::addColumn<QString>("examination");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("expected");

    QTest::newRow("RW") << "RW"
                        << "12"
                        << "03"
                        << "06"
                        << "отрицательно" << QStringLiteral(" RW от 12 03 06: отрицательно");
    // An empty result does not drop the line, as an empty box is dropped from a form; the text
    // simply ends after the colon and its space.
    QTest::newRow("empty result still written") << "ПЦР"
                                                << "12"
                                                << "03"
                                                << "06"
                                                << "" << QStringLiteral(" ПЦР от 12 03 06: ");
    // Two separating spaces remain from the empty date, and with the one after "от" they make
    // three before the colon.
    QTest::newRow("no date") << "Терапевт"
                             << ""
                             << ""
                             << ""
                             << "здоров" << QStringLiteral(" Терапевт от   : здоров");
    // The result goes in as it stands. Its two leading spaces follow the one after the colon,
    // making three, and its "\r\n" is neither doubled nor replaced.
    QTest::newRow("result of several lines and spaces")
        << "Мазок на гонорею, трихомонады"
        << "1"
        << "3"
        << "2006"
        << "  gn -\r\ntr  - " << QStringLiteral(" Мазок на гонорею, трихомонады от 1 3 2006:   gn -\r\ntr  - ");
}

// The date parts are plain strings here as well, so "1" and "3" come out without a leading zero.
void TestLaboratoryRecipes::result_line()
{
    QFETCH(QString, examination);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, result);
    QFETCH(QString, expected);
    QCOMPARE(examination_result_text(examination, LabDate{day, month, year}, result), expected);
}

// No application object is created, which is enough because these tests only build and compare
// strings. A test that needs widgets or an event loop belongs with the dialog tests.
QTEST_APPLESS_MAIN(TestLaboratoryRecipes)
#include "tst_laboratory_recipes.moc"
