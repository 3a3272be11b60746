/*
 * Holds the three laboratory sheets as constant tables and derives two word lists from them. Each
 * sheet is built on first use and handed out by const reference, so callers share one copy. A
 * field's box name is the key under which lab_form_text() finds its value, while its place in the
 * table decides where it lands in the written line. laboratory_openings() and laboratory_units()
 * walk the same tables, so a text changed in a sheet changes in those lists too.
 */
#include "sections/laboratory_forms.h"

#include <array>

namespace kovir {

// The texts are the sheets' own, misspellings and doubled spaces included. "Hb ", "Cl ", "Na " and
// "Fe " are Latin; "К ", "Са " and the "х" of the units are Cyrillic.

const LabForm& blood_count_form()
{
    // A function-local static is built once, at the first call, and lives until the program ends,
    // so the returned reference stays valid. The rows stand in written order, which is not the
    // order of the box numbers: Text13 comes first and Text4 second. With 140 in Text13 and 4.5 in
    // Text4 the line reads "Hb 140 г/л; Эр 4.5 х 10^12/л; ". Moving a row moves its result in the
    // document.
    static const LabForm form{
        "an_kr",
        QStringLiteral("Общий анализ крови"),
        QStringLiteral("Клинический анализ крови от "),
        {
            {"Text13", QStringLiteral("Гемоглобин"), QStringLiteral("Hb "), QStringLiteral(" г/л; ")},
            {"Text4", QStringLiteral("Эритроциты"), QStringLiteral("Эр "), QStringLiteral(" х 10^12/л; ")},
            {"Text3", QStringLiteral("Ретикулоциты"), QStringLiteral("Ретик "), QStringLiteral(" %; ")},
            {"Text10", QStringLiteral("Тромбоциты"), QStringLiteral("Тромб "), QStringLiteral(" х 10^9/л; ")},
            {"Text14", QStringLiteral("Лейкоциты"), QStringLiteral("Лейк "), QStringLiteral(" х 10^9/л; ")},
            {"Text6", QStringLiteral("Миелоциты"), QStringLiteral("Миелоц "), QStringLiteral(" х 10^9/л; ")},
            {"Text1", QStringLiteral("Метамиелоциты"), QStringLiteral("Метамиелоц "), QStringLiteral(" х 10^9/л; ")},
            {"Text12", QStringLiteral("Палоякояд"), QStringLiteral("Палочкояд "), QStringLiteral(" %; ")},
            {"Text2", QStringLiteral("Сегментояд"), QStringLiteral("Сегментояд "), QStringLiteral(" %; ")},
            {"Text15", QStringLiteral("Эозинофилы"), QStringLiteral("Эоз "), QStringLiteral(" %; ")},
            {"Text9", QStringLiteral("Базофилы"), QStringLiteral("Базоф "), QStringLiteral(" %; ")},
            {"Text8", QStringLiteral("Лимфоциты"), QStringLiteral("Лимф "), QStringLiteral(" %; ")},
            {"Text11", QStringLiteral("Моноциты"), QStringLiteral("Моноцит "), QStringLiteral(" %; ")},
            {"Text7", QStringLiteral("Соэ"), QStringLiteral("Соэ "), QStringLiteral(" мм/ч; ")},
        }};
    return form;
}

const LabForm& biochemistry_form()
{
    // The label is only what the form shows; the document gets the text before the value. Text5
    // and Text6 share one label, so it cannot serve as a key: their values are kept apart by box
    // name and reach the document as "Билирубин связ. " and "Билирубин своб ". The doubled space
    // after the value of "К " shows in the document but is trimmed away in laboratory_units(),
    // where this row gives the same "ммоль/л" as its neighbours.
    static const LabForm form{
        "bio",
        QStringLiteral("Биохимия крови"),
        QStringLiteral("Биохимия крови от "),
        {
            {"Text8", QStringLiteral("Общий белок"), QStringLiteral("Общ. белок "), QStringLiteral(" г/л; ")},
            {"Text1", QStringLiteral("Альбумины"), QStringLiteral("Альбумины "), QStringLiteral(" г/л; ")},
            {"Text17", QStringLiteral("Глобулины"), QStringLiteral("Глобулины "), QStringLiteral(" г/л; ")},
            {"Text2", QStringLiteral("Мочевина"), QStringLiteral("Мочевина "), QStringLiteral(" ммоль/л; ")},
            {"Text3", QStringLiteral("Креатинин"), QStringLiteral("Креатинин "), QStringLiteral(" мкмоль/л; ")},
            {"Text4", QStringLiteral("Билирубин общ"), QStringLiteral("Билирубин общ. "), QStringLiteral(" мкмоль/л; ")},
            {"Text5", QStringLiteral("Билирубин св"), QStringLiteral("Билирубин связ. "), QStringLiteral(" мкмоль/л; ")},
            {"Text6", QStringLiteral("Билирубин св"), QStringLiteral("Билирубин своб "), QStringLiteral(" мкмоль/л; ")},
            {"Text18", QStringLiteral("Холестерин общ"), QStringLiteral("Холестерин общ "),
             QStringLiteral(" ммоль/л; ")},
            {"Text7", QStringLiteral("Cl"), QStringLiteral("Cl "), QStringLiteral(" ммоль/л; ")},
            {"Text9", QStringLiteral("K"), QStringLiteral("К "), QStringLiteral("  ммоль/л; ")},
            {"Text10", QStringLiteral("Na"), QStringLiteral("Na "), QStringLiteral(" ммоль/л; ")},
            {"Text11", QStringLiteral("Ca"), QStringLiteral("Са "), QStringLiteral(" ммоль/л; ")},
            {"Text12", QStringLiteral("Fe"), QStringLiteral("Fe "), QStringLiteral(" мкмоль/л; ")},
            {"Text13", QStringLiteral("АлАт"), QStringLiteral("АлАт "), QStringLiteral(" мкмоль/мл; ")},
            {"Text14", QStringLiteral("АсАт"), QStringLiteral("АсАт "), QStringLiteral(" мкмоль/мл; ")},
            {"Text15", QStringLiteral("ЛДГ"), QStringLiteral("ЛДГ "), QStringLiteral(" мкмоль/мл; ")},
            {"Text19", QStringLiteral("Фосфатаза щел"), QStringLiteral("Фосфатаза щ. "), QStringLiteral(" мкмоль/л; ")},
            {"Text20", QStringLiteral("Фосфатаза кисл"), QStringLiteral("Фосфатаза кисл."), QStringLiteral(" МЕ; ")},
            {"Text16", QStringLiteral("Альфа-амилаза"), QStringLiteral("Альфа-амилаза "), QStringLiteral(" г/л; ")},
            {"Text21", QStringLiteral("Глюкоза"), QStringLiteral("Глюкоза "), QStringLiteral(" ммоль/л; ")},
        }};
    return form;
}

const LabForm& urinalysis_form()
{
    // Rows without a fifth text have an empty group. The group never reaches the written line, so
    // the text before the value must name it again: the box labelled "Плоский" writes "Эпителий
    // плоский ". Rows with no unit still end in " ; ", which parts them from the next result: a
    // colour "желтый" gives "Цвет желтый ; ".
    static const LabForm form{
        "mocha",
        QStringLiteral("Анализ мочи общий"),
        QStringLiteral("Общий анализ мочи от "),
        {
            {"Text1", QStringLiteral("Количество"), QStringLiteral("Количество "), QStringLiteral(" мл; ")},
            {"Text22", QStringLiteral("Цвет"), QStringLiteral("Цвет "), QStringLiteral(" ; ")},
            {"Text20", QStringLiteral("Прозрачность"), QStringLiteral("Прозрачность "), QStringLiteral(" ; ")},
            {"Text19", QStringLiteral("Относит. плотность"), QStringLiteral("Относ. плотность "), QStringLiteral(" ; ")},
            {"Text18", QStringLiteral("Реакция"), QStringLiteral("Реакция "), QStringLiteral(" ; ")},
            {"Text17", QStringLiteral("Белок"), QStringLiteral("Белок "), QStringLiteral(" г/л; ")},
            {"Text16", QStringLiteral("Глюклза"), QStringLiteral("Глюкоза "), QStringLiteral(" ммоль/л; ")},
            {"Text15", QStringLiteral("Плоский"), QStringLiteral("Эпителий плоский "), QStringLiteral(" в п/зр; "),
             QStringLiteral("Эпителий")},
            {"Text14", QStringLiteral("Переходный"), QStringLiteral("Эпителий переходный "), QStringLiteral(" в п/зр; "),
             QStringLiteral("Эпителий")},
            {"Text4", QStringLiteral("Почечный"), QStringLiteral("Эпителий почечный "), QStringLiteral(" в п/зр; "),
             QStringLiteral("Эпителий")},
            {"Text13", QStringLiteral("Лейкоциты"), QStringLiteral("Лейкоциты "), QStringLiteral("  в п/зр; ")},
            {"Text12", QStringLiteral("Эритроциты"), QStringLiteral("Эритроциты "), QStringLiteral(" в п/зр; ")},
            {"Text11", QStringLiteral("Гиалиновые"), QStringLiteral("Цилиндры гиалиновые "), QStringLiteral(" ; "),
             QStringLiteral("Цилиндры")},
            {"Text10", QStringLiteral("Зернистые"), QStringLiteral("Цилиндры зернистые "), QStringLiteral(" ; "),
             QStringLiteral("Цилиндры")},
            {"Text9", QStringLiteral("Восковидные"), QStringLiteral("Цилиндры восковдные "), QStringLiteral(" ; "),
             QStringLiteral("Цилиндры")},
            {"Text8", QStringLiteral("Эпителиальные"), QStringLiteral("Цилиндры эпителиальные "), QStringLiteral(" ; "),
             QStringLiteral("Цилиндры")},
            {"Text7", QStringLiteral("Лейкоцитарные"), QStringLiteral("Цилиндры лейкоцитарные "), QStringLiteral(" ; "),
             QStringLiteral("Цилиндры")},
            {"Text6", QStringLiteral("Эритроцитарные"), QStringLiteral("Цилиндры эритроцитарные "),
             QStringLiteral(" ; "), QStringLiteral("Цилиндры")},
            {"Text5", QStringLiteral("Пигментные"), QStringLiteral("Цилиндры пигментные "), QStringLiteral(" ; "),
             QStringLiteral("Цилиндры")},
            {"Text3", QStringLiteral("Слизь"), QStringLiteral("Слизь "), QStringLiteral(" ; ")},
            {"Text2", QStringLiteral("Соли"), QStringLiteral("Соли "), QStringLiteral(" ; ")},
            {"Text23", QStringLiteral("Бактерии"), QStringLiteral("Бактерии "), QStringLiteral(" ; ")},
        }};
    return form;
}

namespace {

// Fixes which sheets the two lists below cover, and in what order. A new sheet has to be added
// here, with the array size raised to match: a size larger than the number of initialisers leaves
// null pointers at the end, which the loops would dereference, and a smaller one does not compile.
std::array<const LabForm*, 3> all_forms()
{
    // Taking these addresses is sound because each function returns a reference to its own static
    // object, not to a temporary.
    return {&blood_count_form(), &biochemistry_form(), &urinalysis_form()};
}

} // namespace

QStringList laboratory_openings()
{
    // Headings go in as they are, with the closing blank of "Биохимия крови от ". The date follows
    // that blank in the written line, so code comparing these openings with a line has to allow
    // for it.
    QStringList openings;
    for (const LabForm* form : all_forms())
        openings << form->heading;
    return openings;
}

// Cuts the unit out of each text written after a value and keeps it once, in order of first
// appearance. The blood count gives "г/л", "х 10^12/л", "%", "х 10^9/л" and "мм/ч"; biochemistry
// adds "ммоль/л", "мкмоль/л", "мкмоль/мл" and "МЕ"; urinalysis adds "мл" and "в п/зр".
QStringList laboratory_units()
{
    // " х 10^12/л; " holds the unit "х 10^12/л"; " ; " holds none.
    QStringList units;
    for (const LabForm* form : all_forms()) {
        for (const LabField& field : form->fields) {
            // The blanks go first because the semicolon is followed by one: " г/л; " becomes
            // "г/л;", and only then does the test for a closing semicolon succeed.
            QString unit = field.after.trimmed();
            if (unit.endsWith(QLatin1Char(';')))
                unit.chop(1);
            // Chopping the present texts leaves no blank at the edge. This second trim matters for
            // a text with a unit and a blank before its semicolon, such as "г/л ; ".
            unit = unit.trimmed();
            // The comparison is exact, so a Latin "x" in place of the Cyrillic one would enter the
            // list as a second unit.
            if (!unit.isEmpty() && !units.contains(unit))
                units << unit;
        }
    }
    return units;
}

} // namespace kovir
