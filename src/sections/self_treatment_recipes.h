#pragma once

#include <QString>

namespace kovir {

// What "Самолечение" appends to the anamnesis before the self-treatment dialog opens.
QString self_treatment_lead_in();

// A drug double-clicked: the piece appended to the drugs written so far. drug_picks counts the
// picks of the whole run, so only the very first pick of a run comes without leading spaces.
QString drug_pick_text(qint16& drug_picks, const QString& item);

enum class TreatmentEffect { Unstated, Some, None };

// What "Ввести" appends to the anamnesis; a patient who did not treat himself overrides the rest.
QString self_treatment_text(bool not_treated, const QString& drugs, TreatmentEffect effect);

} // namespace kovir
