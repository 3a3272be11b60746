// The typography rules over sentences the program itself writes, taken from its recipes, and over
// texts they must leave as they are.
#include "app/complaint_phrasing.h"
#include "app/current_case.h"
#include "proof/typography.h"
#include "records/epicrisis_header.h"
#include "sections/anamnesis_recipes.h"
#include "sections/laboratory_forms.h"
#include "sections/laboratory_recipes.h"
#include "sections/objective_status_recipes.h"
#include "sections/self_treatment_recipes.h"
#include "sections/status_localis_recipes.h"

#include <QtTest>

using namespace kovir;

namespace {

// Checks that tidying mends the punctuation and spacing of the program's own sentences and leaves
// correct text untouched. Many inputs are built by calling the section functions with sample
// values, so a change in how a section writes its text shows up here as a different result. One
// table pairs a written text with its tidied form and requires a second pass to change nothing;
// the other lists texts in which no slip may be found. The remaining tests cover the rules
// themselves, a text still being written, and what a slip reports. This date goes into the
// laboratory and examination rows.
const LabDate kDate{QStringLiteral("05"), QStringLiteral("03"), QStringLiteral("06")};

// Plays a series of clicks on one list and joins what each adds. The same WrittenHeadings goes
// through all of them, so the heading is written with the first click and not repeated. The list
// name must exist, because the pointer is used without a check.
QString clicks(const QString& list_name, const QStringList& items)
{
    const ObjectiveList* list = find_objective_list(list_name);
    WrittenHeadings written;
    QString text;
    for (const QString& item : items)
        text += objective_click(*list, item, VitalSigns{}, written).text;
    return text;
}

// The entry of an objective list that begins so (the entries hold long runs of spaces).
QString entry(const QString& list_name, const QString& start)
{
    // The first entry with this beginning wins; if there is none, the result is an empty string.
    // Callers get the entry with its spacing exactly as stored, without copying long runs of
    // spaces into the test.
    for (const QString& e : find_objective_list(list_name)->entries) {
        if (e.startsWith(start))
            return e;
    }
    return {};
}

} // namespace

class TestTypography : public QObject {
    Q_OBJECT

private slots:
    void every_rule_can_match()
    {
        // The exact count makes adding or removing a rule a deliberate change here as well.
        QCOMPARE(typography_rules().size(), size_t(6));
        for (const TypographyRule& rule : typography_rules()) {
            // An invalid regular expression matches nothing and raises no error, so a broken rule
            // would pass unnoticed through the texts that must stay alone.
            QVERIFY2(rule.finds.isValid(), qPrintable(rule.name + ": " + rule.finds.errorString()));
            QVERIFY(!rule.name.isEmpty() && !rule.fix_caption.isEmpty() && rule.fix);
        }
    }

    void program_sentences_tidied_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("tidied");

        // Number 1 brings the opening "Поступил(а) с жалобами на", number 2 adds only its own
        // complaint. The line break added after them closes the line, so the last semicolon
        // becomes a dot while the one between the complaints stays.
        const QString first_complaint = complaint_phrase(QStringLiteral("зуд"), true, 1);
        QTest::newRow("complaints: no space after the bracket, two spaces, a semicolon at the end")
            << first_complaint + complaint_phrase(QStringLiteral("сыпь"), true, 2) + QStringLiteral("\r\n")
            << QStringLiteral("\r\nПоступил(а) с жалобами на зуд; сыпь.\r\n");

        StatusLocalisValues v;
        v.extent = QStringLiteral("распространенный");
        v.symmetry = QStringLiteral("симметричный");
        v.course = QStringLiteral("хронический");
        v.localisation = QStringLiteral("лице, груди");
        v.elements = QStringLiteral("папул, бляшек");
        v.rash_character = QStringLiteral("очаговый");
        // The space at the end of this value lands before the comma that follows it in the
        // section, and the tidied text has lost it.
        v.borders = QStringLiteral("четкие ");
        v.dynamics = QStringLiteral("перифокальный рост отсутствует");
        v.genitals = QStringLiteral("Наружные половые органы");
        // The five spaces that indent "Дерматологический статус" survive, as does the space after
        // the last dot: only runs of spaces inside a line are slips.
        QTest::newRow("status localis: a space before the comma")
            << status_localis_section(v, {})
            << QStringLiteral(
                   "\r\nЛокальный статус\r\n     Дерматологический статус\r\nКожный процесс распространенный, "
                   "симметричный, хронический. Локализуется на лице, груди в виде папул, бляшек. "
                   "Характер высыпаний очаговый. Границы очага поражения четкие, перифокальный рост "
                   "отсутствует. ");

        const QHash<QString, QString> urine{{"Text1", "100"},   {"Text22", "соломенный"}, {"Text20", "полная"},
                                            {"Text19", "1015"}, {"Text18", "кислая"},     {"Text17", "0"},
                                            {"Text13", "0-1"},  {"Text12", "1-2"}};
        // The dot in "Относ. плотность" must not count as the end of a sentence, or the next word
        // would get a capital. The hyphen in "0-1" gets no spaces.
        QTest::newRow("urine: spaces before the semicolons, after the colon; the abbreviation and the ranges kept")
            << lab_form_text(urinalysis_form(), kDate, urine)
            << QStringLiteral("\r\nОбщий анализ мочи от 05.03.06: Количество 100 мл; Цвет соломенный; Прозрачность "
                              "полная; Относ. плотность 1015; Реакция кислая; Белок 0 г/л; Лейкоциты 0-1 в п/зр; "
                              "Эритроциты 1-2 в п/зр.");

        // A comma between digits, as in "4,5", must not get a space after it, and "10^12/л" must
        // come through unchanged.
        const QHash<QString, QString> blood{{"Text13", "135"}, {"Text4", "4,5"}, {"Text14", "6,2"}, {"Text7", "12"}};
        QTest::newRow("blood count: the formulas and the decimals kept")
            << lab_form_text(blood_count_form(), kDate, blood)
            << QStringLiteral("\r\nКлинический анализ крови от 05.03.06: Hb 135 г/л; Эр 4,5 х 10^12/л; "
                              "Лейк 6,2 х 10^9/л; Соэ 12 мм/ч.");

        QTest::newRow("epidemiology: a space before the dot")
            << epidemiology_text(QStringLiteral("не установлен"), {}, QStringLiteral("нет"))
            << QStringLiteral("\r\nЭпиданамнез\r\nИсточник заболевания: не установлен. Контакты: нет. ");

        qint16 drug_picks = 0;
        // The picks are separate statements because both use the same counter; within one sum the
        // order of the two calls would be left to the compiler.
        QString drugs = drug_pick_text(drug_picks, QStringLiteral("супрастин"));
        drugs += drug_pick_text(drug_picks, QStringLiteral("тавегил"));
        // "без зффекта" stays as written: these rules mend spaces, marks and capitals, and leave
        // misspelt words to the spelling check.
        QTest::newRow("self-treatment after the admission: \". .\" and the drugs' spaces")
            << onset_text(QStringLiteral("постепенное"), {}, {}, AdmissionRoute::Planned) + self_treatment_lead_in()
                + self_treatment_text(false, drugs, TreatmentEffect::None)
            << QStringLiteral("Отмечает постепенное начало заболевания. Госпитализирован(а) в плановом порядке. "
                              "Лечился(ась) самостоятельно: принимал(а) супрастин; тавегил; без зффекта. ");

        // The long run of spaces shrinks to one, but the two after "D<S" stay even before a
        // semicolon, where a space would otherwise be removed.
        QTest::newRow("nervous system: the 96 spaces of an entry; \"D<S  \" kept")
            << clicks(QStringLiteral("List10"),
                      {QStringLiteral("зрачки"), QStringLiteral("D<S  "), QStringLiteral("нистагм"),
                       entry(QStringLiteral("List10"), "вертикальный")})
            << QStringLiteral("\r\nНервная система\r\nзрачки D<S  ; нистагм вертикальный Конвергенция сохранена, "
                              "отсутствует.");

        // "справа" follows a finished sentence, so it gets a capital. Compare "зрачки D>S.
        // фотореакции" in the table of texts left alone, where a dot after a sign like "D>S" does
        // not raise the next letter.
        QTest::newRow("hearing: a lower-case letter after a sentence")
            << clicks(QStringLiteral("List9"), {QStringLiteral("Слух без отклонения"), QStringLiteral("справа")})
            << QStringLiteral("\r\nОрганы слуха\r\nСлух без отклонения. Справа. ");

        // Empty values leave only the fixed words with stray spaces around the marks. "форма"
        // keeps its small letter, since no sentence ends before it.
        QTest::newRow("papules with empty boxes: spaces before the commas and the dot")
            << papule_description({}, {}, {}) << QStringLiteral("форма, поверхность, перифокальный фон кожи. ");

        CurrentCase c;
        c.patient_name = QStringLiteral("Иванова Мария Петровна");
        c.birth_date = QStringLiteral("1980");
        c.admission_date = QStringLiteral("01.02.2024");
        c.discharge_date = QStringLiteral("10.02.2024");
        c.icd_code = QStringLiteral("L20.8");
        c.diagnosis = QStringLiteral("Атопический дерматит");
        // The dots inside "L20.8" and the dates get no space after them, and no dot is added to
        // the last line, which had no mark at its end.
        QTest::newRow("epicrisis header: the two spaces after \"№\" and the colon")
            << epicrisis_header(c)
            << QStringLiteral("Больной(-ая) Иванова Мария Петровна 1980 г/р находился(-ась) в отделении дерматологии "
                              "с 01.02.2024 по 10.02.2024\r\nМКБ-10 № L20.8\r\nКл. диагноз: Атопический дерматит");

        AnamnesisPicks picks;
        QString operations
            = life_history_text(picks, LifeHistoryList::Operations, QStringLiteral("аппендэктомия"),
                                operation_date(QStringLiteral("01"), QStringLiteral("апреля"), QStringLiteral("00")));
        operations
            += life_history_text(picks, LifeHistoryList::Operations, QStringLiteral("холецистэктомия"),
                                 operation_date(QStringLiteral("05"), QStringLiteral("мая"), QStringLiteral("10")));
        // "г." already has its dot, so the semicolon after it goes and no second dot appears at
        // the end of the line. Being an abbreviation, it also leaves "холецистэктомия" with a
        // small letter.
        QTest::newRow("operations: \"г.; \" ending a line keeps its one dot")
            << operations + QStringLiteral("\r\n")
            << QStringLiteral("\r\nAn. vitae\r\nПеренес(ла) аппендэктомия, дата: 01 апреля 00 г. холецистэктомия, "
                              "дата: 05 мая 10 г.\r\n");
    }

    void program_sentences_tidied()
    {
        QFETCH(QString, written);
        QFETCH(QString, tidied);
        QCOMPARE(tidy_text(written, true), tidied);
        // Tidied once, nothing is left to find.
        QCOMPARE(tidy_text(tidied, true), tidied);
    }

    void texts_left_alone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("dates") << QStringLiteral("Находился в отделении с 01.02.2024 по 10.02.2024");
        QTest::newRow("a date as the combos give it")
            << examination_result_text(QStringLiteral("RW"), kDate, QStringLiteral("отрицательно"));
        QTest::newRow("ranges") << QStringLiteral("Лейкоциты 0-1 в п/зр; Эритроциты 10-15 в п/зр.");
        QTest::newRow("powers of ten and decimals") << QStringLiteral("Эр 4,5 х 10^12/л; Тромб 250 х 10^9/л.");
        // The comparison signs keep their close spacing, and the small letter after "S." is no
        // slip.
        QTest::newRow("pupils unequal") << QStringLiteral("зрачки D>S. фотореакции D=S");
        QTest::newRow("\"D<S  \" as the list writes it") << entry(QStringLiteral("List10"), "D<S");
        QTest::newRow("\"D<S  \" before its semicolon")
            << QStringLiteral("сухожильные рефлексы D<S  ; координаторные пробы");
        // The colon in "10:30" is part of a time and takes no space. "рт. ст." may be followed by
        // a capital or a small letter without being touched.
        QTest::newRow("time and pressure") << QStringLiteral("Осмотрен в 10:30. АД 120/80 мм рт. ст. ЧСС 72 в мин.");
        // A mark directly before a digit may have a space in front of it: in ".5" and ",5" it
        // belongs to the number, not to the word before.
        QTest::newRow("decimal numbers") << QStringLiteral("Температура 36,6 и 37.5, рН .5 и ,5");
        QTest::newRow("short abbreviations")
            << QStringLiteral("Кл. диагноз: L20.8 атопический дерматит. Состояние ср. тяжести.");
        QTest::newRow("Latin headings") << QStringLiteral("An. morbi. St. localis: D:S");
        QTest::newRow("the tables' own abbreviations") << QStringLiteral("Относ. плотность 1015; Билирубин связ. 7");
        QTest::newRow("a sentence ending a line") << QStringLiteral("Кожные покровы бледные, сухие.");
        QTest::newRow("spaces at the start and the end of a line") << QStringLiteral("     Дерматологический статус  ");
    }

    void texts_left_alone()
    {
        QFETCH(QString, text);
        QStringList found;
        // Rule names are collected instead of counted, so a failure shows which rule was too
        // eager.
        for (const TypographySlip& slip : typography_slips(text))
            found << slip.rule->name;
        QCOMPARE(found, QStringList());
        QCOMPARE(tidy_text(text, true), text);
    }

    // A text still being appended to keeps the comma at its very end: the next pick continues it.
    void the_line_being_written_keeps_its_end()
    {
        const QString written = complaint_phrase(QStringLiteral("зуд"), true, 1);
        // With false the earlier slips are still mended, such as the missing space after "(а)",
        // but the closing "; " stays ready for the next complaint. With true the same ending
        // becomes a dot and its space goes.
        QCOMPARE(tidy_text(written, false), QStringLiteral("\r\nПоступил(а) с жалобами на зуд; "));
        QCOMPARE(tidy_text(written, true), QStringLiteral("\r\nПоступил(а) с жалобами на зуд."));
    }

    // What the panel and the menu show: the rule, the piece it found and its mend.
    void a_slip_names_its_rule_and_fix()
    {
        const QString line = QStringLiteral("Границы четкие , рост");
        const std::vector<TypographySlip> slips = typography_slips(line);
        QCOMPARE(slips.size(), size_t(1));
        QCOMPARE(slips[0].rule->name, QStringLiteral("Пробел перед знаком препинания"));
        // The span covers the space alone, one character at index 14, and not the comma after it.
        // The empty replacement therefore deletes the space and leaves the comma in place.
        QCOMPARE(line.mid(slips[0].span.start, slips[0].span.length), QStringLiteral(" "));
        QCOMPARE(slips[0].replacement, QString());
    }
};

// Runs the private slots in the order they are declared, calling each _data function before the
// test that shares its name.
QTEST_GUILESS_MAIN(TestTypography)
#include "tst_typography.moc"
