/*
 * Supplies the fixed Russian wording that the lists offer and the headings of the list-based
 * sections. The item lists are built on first use and then shared by reference for the rest of the
 * run, while the headings are gathered into a new list on each call. The texts serve as data as
 * well as labels, since the pick handlers receive them unchanged, spaces included.
 */
#include "app/phrase_vocabulary.h"

namespace kovir {

// Symptoms come first; from "Данные симптомы" on, the items make up a second sentence, such as
// "Данные симптомы" followed by "беспокоят постоянно". Reordering them would split that sequence
// in the list.
const QStringList& builtin_complaints()
{
    static const QStringList items = {
        QStringLiteral("жалоб нет"),
        QStringLiteral("жалобы прежние"),
        QStringLiteral("сыпь"),
        QStringLiteral("зуд"),
        QStringLiteral("боль"),
        QStringLiteral("чувство жжения и напряжения в пораженных участках кожи"),
        QStringLiteral("чувство жжения и напряжения в пораженных участках слизистой ротовой полости"),
        QStringLiteral("поражение ногтей кистей"),
        QStringLiteral("поражение ногтей  стоп"),
        QStringLiteral("парастезию"),
        QStringLiteral("повышение температуры "),
        QStringLiteral("познабливание"),
        QStringLiteral("плохой сон"),
        QStringLiteral("повышенную раздражительность"),
        QStringLiteral("деформацию костей верхних конечностей"),
        QStringLiteral("деформацию костей нижних конечностей"),
        QStringLiteral("выпадение волос"),
        QStringLiteral("боли в коленных суставах"),
        QStringLiteral("боли в  голеностопных суставах"),
        QStringLiteral("боли в плечевых суставах"),
        QStringLiteral("боли в промежности  в "),
        QStringLiteral("боли в внизу живота"),
        QStringLiteral("боли в мошонке"),
        QStringLiteral("рези при мочеиспускании"),
        QStringLiteral("гнойные выделения из влагалища"),
        QStringLiteral("гнойные выделения из уретры"),
        QStringLiteral("в утренние часы"),
        QStringLiteral("Данные симптомы"),
        QStringLiteral("беспокоят постоянно"),
        QStringLiteral("беспокоят периодически"),
        QStringLiteral("усиливаются в ночное время"),
        QStringLiteral("выражены слабо"),
        QStringLiteral("выражены умеренно"),
        QStringLiteral("выражены значительно"),
        QStringLiteral("выражены резко"),
    };
    return items;
}

// pick_section_starter compares against these exact strings to choose an action. The first two
// also stand in builtin_complaints, but picked there they go through complaint_phrase and raise
// the click counter instead of being appended directly.
const QStringList& section_starters()
{
    static const QStringList items = {
        QStringLiteral("жалоб нет"),  QStringLiteral("жалобы прежние"),   QStringLiteral("жалобы на"),
        QStringLiteral("Объективно"), QStringLiteral("Локальный статус"), QStringLiteral("Локальный статус прежний"),
    };
    return items;
}

// The picked text itself is what examination_routes().open receives, so rewording an item changes
// the key it is opened by, not just its label.
const QStringList& builtin_examinations()
{
    static const QStringList items = {
        QStringLiteral("Общий ан.крови"),
        QStringLiteral("Общий ан.мочи"),
        QStringLiteral("Биохимия крови"),
        QStringLiteral("RW"),
        QStringLiteral("Соскоб на грибок"),
        QStringLiteral("Посев на грибок"),
        QStringLiteral("Кал на я/глист"),
        QStringLiteral("Ан.на энтеробиоз"),
        QStringLiteral("РИФ РИП"),
        QStringLiteral("Мазок на гонорею, трихомонады"),
        QStringLiteral("Соскоб на хламидии"),
        QStringLiteral("ПИФ"),
        QStringLiteral("ПЦР"),
        QStringLiteral("Терапевт"),
        QStringLiteral("Невропатолог"),
        QStringLiteral("Гастроэнтеролог"),
        QStringLiteral("Педиатр"),
    };
    return items;
}

// Each outcome continues the heading "Выписан ", which already ends in a space: "Выписан " and "по
// клиническому выздоровлению " join without another separator.
const QStringList& discharge_outcomes()
{
    static const QStringList items = {
        QStringLiteral("с  улучшением по окончании курса лечения "),
        QStringLiteral("без перемен  по окончании курса лечения "),
        QStringLiteral("по клиническому выздоровлению "),
        QStringLiteral("направлен в онкологический диспансер для лучевой и химиотерапии "),
        QStringLiteral("для симптоматического лечения по месту жительства "),
    };
    return items;
}

// Returned by value, so a caller may alter its copy. The trailing space belongs to each heading,
// and "Выписан " has no colon, so a search for a colon would not find all five.
QStringList list_section_openings()
{
    return {kPrescriptionsHeading, kDischargedHeading, kRecommendationsHeading, kConclusionHeading, kAtDischargeHeading};
}

} // namespace kovir
