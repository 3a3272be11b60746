#pragma once

#include <QString>
#include <QStringList>

namespace kovir {

// The fixed items of the anamnesis dialog's drop-downs, written exactly as the doctor sees them.
const QStringList& illness_duration_units();     // Combo5
const QStringList& illness_onsets();             // Combo6
QString default_illness_onset();                 // Combo6's text at opening
const QStringList& exacerbation_units();         // Combo7
const QStringList& operation_days();             // Combo8: "01" .. "31"
QString default_operation_day();
const QStringList& operation_months();           // Combo9, nominative
QString default_operation_month();               // genitive, so not one of the items
const QStringList& operation_years();            // Combo10: "00" .. "99"
QString default_operation_year();

} // namespace kovir
