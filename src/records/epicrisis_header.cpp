/*
 * Composes the opening text of an epicrisis from the current case and lists the phrases its lines
 * begin with. Both draw on the same label constants, so the list matches the text to the last
 * space.
 */
#include "records/epicrisis_header.h"

#include "app/current_case.h"

namespace kovir {

namespace {

const QString kIcdLabel = QStringLiteral("МКБ-10 №  ");
const QString kDiagnosisLabel = QStringLiteral("Кл. диагноз:  ");
const QString kConcomitantLabel = QStringLiteral("Сопутствующий диагноз:   ");
const QString kComplicationsLabel = QStringLiteral("Осложнения:   ");

} // namespace

QString epicrisis_header(const CurrentCase& c)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t = QStringLiteral("Больной(-ая) ") + c.patient_name + QStringLiteral(" ") + c.birth_date
        + QStringLiteral(" г/р ") + QStringLiteral("находился(-ась) ") + QStringLiteral("в отделении дерматологии с ")
        + c.admission_date + QStringLiteral(" по ") + c.discharge_date;
    if (!c.icd_code.isEmpty())
        t += crlf + kIcdLabel + c.icd_code;
    // Unlike its neighbours this line is written even when the diagnosis is empty. With no code
    // and no concomitant diagnosis but with complications, the text has three lines and two CR LF
    // pairs.
    t += crlf + kDiagnosisLabel + c.diagnosis;
    if (!c.concomitant_diagnosis.isEmpty())
        t += crlf + kConcomitantLabel + c.concomitant_diagnosis;
    if (!c.complications.isEmpty())
        t += crlf + kComplicationsLabel + c.complications;
    return t;
}

QString examination_opening()
{
    return QStringLiteral("При осмотре: ");
}

QStringList epicrisis_header_openings()
{
    // The patient line has no entry here.
    return {kIcdLabel, kDiagnosisLabel, kConcomitantLabel, kComplicationsLabel, examination_opening()};
}

} // namespace kovir
