#pragma once

#include "sections/objective_status_lists.h"

#include <QSet>
#include <QString>

#include <optional>

namespace kovir {

// The vital signs as typed: any text is written as it stands.
struct VitalSigns {
    QString respiratory_rate; // ЧДД
    QString heart_rate; // ЧСС
    QString systolic; // АД, upper
    QString diastolic; // АД, lower

    const QString& value(VitalSign sign) const;
};

// The lists whose heading this opening of the dialog has written, by list name.
using WrittenHeadings = QSet<QString>;

struct Refusal {
    QString message;
    QString title;
    VitalSign missing; // the first empty box the check needs: the doctor types there next
};

// What one click on a list entry does: text to append, or a refusal that writes nothing.
struct ObjectiveClick {
    QString text;
    std::optional<Refusal> refusal;
};

// The click on item of list. A refused click leaves written untouched; an accepted one
// writes the list's heading first when written does not yet hold it.
ObjectiveClick objective_click(const ObjectiveList& list, const QString& item, const VitalSigns& signs,
                               WrittenHeadings& written);

// The document's tail for the composed objective status, written even when it is empty.
QString objective_section(const QString& composed);
inline const QString kObjectiveHeading = QStringLiteral("Объективно");

// The openings of the objective status lines: its heading and the first line of each list's heading.
QStringList objective_status_openings();
// The units the phrases write after a vital sign ("в мин"), for the printed copy.
QStringList vital_sign_units();

} // namespace kovir
