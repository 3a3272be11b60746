#include "records/epicrisis_header.h"

#include "app/current_case.h"

namespace kovir {

QString epicrisis_header(const CurrentCase& c)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t = QStringLiteral("Больной(-ая) ") + c.patient_name + QStringLiteral(" ") + c.birth_date
        + QStringLiteral(" г/р ") + QStringLiteral("находился(-ась) ") + QStringLiteral("в отделении дерматологии с ")
        + c.admission_date + QStringLiteral(" по ") + c.discharge_date;
    if (!c.icd_code.isEmpty())
        t += crlf + QStringLiteral("МКБ-10 №  ") + c.icd_code;
    t += crlf + QStringLiteral("Кл. диагноз:  ") + c.diagnosis;
    if (!c.concomitant_diagnosis.isEmpty())
        t += crlf + QStringLiteral("Сопутствующий диагноз:   ") + c.concomitant_diagnosis;
    if (!c.complications.isEmpty())
        t += crlf + QStringLiteral("Осложнения:   ") + c.complications;
    return t;
}

QString examination_opening()
{
    return QStringLiteral("При осмотре: ");
}

} // namespace kovir
