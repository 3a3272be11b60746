#include "sections/anamnesis_recipes.h"

#include "sections/anamnesis_run_state.h"

namespace kovir {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QStringList anamnesis_openings()
{
    return {kMorbiHeading, kVitaeListHeading, kVitaeHeading, kEpidemiologyHeading};
}

QString complaint_pick_text(AnamnesisPicks& picks, const QString& duration, const QString& duration_unit,
                            const QString& item)
{
    QString text;
    if (!picks.morbi_written)
        // Appended after whatever is composed already, so an earlier paragraph is kept.
        text = kCrLf + kMorbiHeading + kCrLf + QStringLiteral("Считает себя больным(ой) в течение ") + duration
            + QStringLiteral(" ") + duration_unit + QStringLiteral(", когда появились жалобы на ") + item;
    else
        text = QStringLiteral(", ") + item + QStringLiteral(" ");
    picks.morbi_written = true;
    return text;
}

QString onset_text(const QString& onset, const QString& exacerbation, const QString& exacerbation_unit,
                   AdmissionRoute route)
{
    QString text;
    if (!onset.isEmpty())
        text += QStringLiteral("Отмечает ") + onset + QStringLiteral(" начало заболевания. ");
    if (!exacerbation.isEmpty())
        text += QStringLiteral("Последнее обострение отмечает ") + exacerbation + QStringLiteral(" ") + exacerbation_unit
            + QStringLiteral(" ") + QStringLiteral("назад. ");
    switch (route) {
    case AdmissionRoute::ByHimself:
        text += QStringLiteral("Самотёком обратился(ась) в стационар. ");
        break;
    case AdmissionRoute::Ambulance:
        text += QStringLiteral("Доставлен(а) в стационар бригадой СМП. ");
        break;
    case AdmissionRoute::Planned:
        text += QStringLiteral("Госпитализирован(а) в плановом порядке. ");
        break;
    case AdmissionRoute::OutpatientClinic:
        text += QStringLiteral("Обратился(лась) в поликлинику, откуда был(а) направлен(а) на госпитализацию. ");
        break;
    case AdmissionRoute::Unstated:
        break;
    }
    return text;
}

QString operation_date(const QString& day, const QString& month, const QString& year)
{
    return day + QStringLiteral(" ") + month + QStringLiteral(" ") + year;
}

QString life_history_text(AnamnesisPicks& picks, LifeHistoryList list, const QString& item, const QString& date)
{
    qint16* counter = nullptr;
    switch (list) {
    case LifeHistoryList::PastDiseases:
        counter = &picks.past_disease_picks;
        break;
    case LifeHistoryList::ChronicDiseases:
        counter = &picks.chronic_disease_picks;
        break;
    case LifeHistoryList::Operations:
        counter = &picks.operation_picks;
        break;
    }
    const bool first = *counter == 0;
    const bool heading = first && !picks.vitae_written;
    count_up(*counter);

    QString text;
    switch (list) {
    case LifeHistoryList::PastDiseases:
        if (heading)
            text = kCrLf + kVitaeListHeading + kCrLf;
        if (first)
            text += QStringLiteral("Из перенесенных заболеваний отмечает ");
        text += item + QStringLiteral("; ");
        break;
    case LifeHistoryList::ChronicDiseases:
        if (heading)
            text = kCrLf + kVitaeHeading + kCrLf;
        else if (first)
            text = kCrLf;
        if (first)
            text += QStringLiteral("Из хронических заболеваний отмечает ");
        text += item + QStringLiteral("; ");
        break;
    case LifeHistoryList::Operations:
        if (heading)
            text = kCrLf + kVitaeHeading + kCrLf;
        if (first)
            text += QStringLiteral("Перенес(ла) ");
        text += item + QStringLiteral(", ") + QStringLiteral("дата: ") + date
            + (first ? QStringLiteral(" г. ") : QStringLiteral(" г.; "));
        break;
    }
    picks.vitae_written = true;
    return text;
}

QString allergen_text(AnamnesisPicks& picks, const QString& item)
{
    const bool first = picks.allergen_picks == 0;
    count_up(picks.allergen_picks);
    if (first)
        return kCrLf + QStringLiteral("Отмечает аллергическую реакцию на ") + item + QStringLiteral("; ");
    return item + QStringLiteral("; ");
}

QString epidemiology_text(const QString& human_source, const QString& animal_source, const QString& contacts)
{
    return kCrLf + kEpidemiologyHeading + kCrLf + QStringLiteral("Источник заболевания: ") + human_source
        + QStringLiteral(" ") + animal_source + QStringLiteral(". ") + QStringLiteral("Контакты: ") + contacts
        + QStringLiteral(". ");
}

QString anamnesis_for_document(const QString& composed, bool operations_denied, bool allergy_not_burdened)
{
    QString text = composed;
    if (operations_denied)
        text += QStringLiteral("Операции, травмы отрицает. ");
    if (allergy_not_burdened)
        text += kCrLf + QStringLiteral("Аллергоанамнез не отягощён. ");
    return text;
}

} // namespace kovir
