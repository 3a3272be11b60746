#pragma once

#include <QString>
#include <QStringList>

namespace kovir {

// The anamnesis dialog's picks since it opened; a new opening starts them afresh, "Очистить" does not.
struct AnamnesisPicks {
    qint16 past_disease_picks = 0;
    qint16 chronic_disease_picks = 0;
    qint16 allergen_picks = 0;
    qint16 operation_picks = 0;
    bool morbi_written = false; // the "An. morbi" paragraph has been started
    bool vitae_written = false; // an "An. vitae" heading or first life-history phrase is written
};

// The headings the anamnesis writes on a line of their own.
inline const QString kMorbiHeading = QStringLiteral("An. morbi");
inline const QString kVitaeHeading = QStringLiteral("An. vitae");
inline const QString kVitaeListHeading = QStringLiteral("An. vitae:"); // before the past diseases
inline const QString kEpidemiologyHeading = QStringLiteral("Эпиданамнез");
// The openings of the anamnesis lines, for the printed copy to set apart.
QStringList anamnesis_openings();

// Each recipe returns the piece to append to the composed text and advances the picks it counts.

// A complaint picked from the list. The first one starts the "An. morbi" paragraph with the duration.
QString complaint_pick_text(AnamnesisPicks& picks, const QString& duration, const QString& duration_unit,
                            const QString& item);

enum class AdmissionRoute { Unstated, ByHimself, Ambulance, Planned, OutpatientClinic };

// Onset, last exacerbation and admission route; an empty onset or exacerbation writes no sentence.
QString onset_text(const QString& onset, const QString& exacerbation, const QString& exacerbation_unit,
                   AdmissionRoute route);

enum class LifeHistoryList { PastDiseases, ChronicDiseases, Operations };

// The date of an operation as the doctor set it: day, month and year apart by one space.
QString operation_date(const QString& day, const QString& month, const QString& year);

// An entry double-clicked in one of the three life-history lists; date is read for operations only.
QString life_history_text(AnamnesisPicks& picks, LifeHistoryList list, const QString& item, const QString& date = {});

// An allergen double-clicked; the first one starts its own line.
QString allergen_text(AnamnesisPicks& picks, const QString& item);

// The epidemiological paragraph; empty fields stay empty in it.
QString epidemiology_text(const QString& human_source, const QString& animal_source, const QString& contacts);

// What the main "Ввести" appends to the document: the composed text, then the two optional sentences.
QString anamnesis_for_document(const QString& composed, bool operations_denied, bool allergy_not_burdened);

} // namespace kovir
