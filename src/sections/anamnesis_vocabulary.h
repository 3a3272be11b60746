#pragma once

#include <QString>
#include <QStringList>

namespace kovir {

// The fixed items of the anamnesis dialog's drop-downs, written exactly as the doctor sees them.
const QStringList& illness_duration_units(); // Combo5
const QStringList& illness_onsets(); // Combo6
QString default_illness_onset(); // Combo6's text at opening
const QStringList& exacerbation_units(); // Combo7
QString default_operation_day(); // Combo8, of "01" .. "31"
const QStringList& operation_months(); // Combo9, nominative
QString default_operation_month(); // genitive, so not one of the items
QString default_operation_year(); // Combo10, of "00" .. "99"

} // namespace kovir
