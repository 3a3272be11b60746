#pragma once

// A case as a doctor leaves it halfway, built the same way by the test and by the copy it kills.

#include "app/current_case.h"
#include "app/main_window.h"
#include "support/test_support.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace kovir::test {

// What the program appends: line ends, double and trailing spaces, Latin among Cyrillic, ё, №,
// a tab and a character outside the basic plane.
inline QStringList sample_appends(const QString& tag)
{
    return {
        QStringLiteral("Больной(-ая) %1 05.03.71 г/р находился(-ась) в отделении дерматологии с 1.2.06 по ").arg(tag),
        QStringLiteral("\r\nМКБ-10 №  L40.0\r\nКл. диагноз:  Псориаз вульгарный  "),
        QStringLiteral("\r\nЖалобы на зуд;  сыпь; \tёЁ Status Localis: 😀 "), QStringLiteral("\r\n\r\n")};
}

// What the doctor types by hand at the end.
inline QString sample_typed()
{
    return QStringLiteral("Кожа чистая, высыпаний нет.");
}

inline QString sample_document(const QString& tag)
{
    return sample_appends(tag).join(QString()) + sample_typed();
}

inline CurrentCase sample_case(const QString& tag)
{
    CurrentCase c;
    c.patient_name = QStringLiteral("Иванова Мария Петровна ") + tag;
    c.document_patient = c.patient_name;
    c.case_number = QStringLiteral("1234/") + tag;
    c.birth_date = QStringLiteral("05.03.71");
    c.diagnosis = QStringLiteral("Псориаз вульгарный");
    c.concomitant_diagnosis = QStringLiteral("Гипертоническая болезнь II ст.");
    c.icd_code = QStringLiteral("L40.0");
    c.complications = QString();
    c.admission_date = QStringLiteral("1.2.06");
    c.discharge_date = QStringLiteral("10.02.2006");
    c.sick_leave_number = QStringLiteral("№ 777  ");
    c.sick_leave_from = QDate(2006, 2, 1);
    c.sick_leave_to = QDate(2006, 2, 10);
    c.extend_to = std::nullopt;
    c.pay_to = QDate(1999, 12, 31);
    c.attend_date = QDate(2006, 2, 13);
    c.kek_number = QStringLiteral("15");
    c.kek_date = std::nullopt;
    c.attending_doctor = QStringLiteral("Петров П.П.");
    c.head_of_department = QStringLiteral("Сидоров С.С.");
    c.document_kind = DocumentKind::Epicrisis;
    c.exam_time = QStringLiteral("09.30");
    c.papule_text = QStringLiteral(" папулы розовые");
    return c;
}

// Every field of the record as "name=value", to compare two records line by line.
inline QStringList case_lines(const CurrentCase& c)
{
    auto date = [](const std::optional<QDate>& d) { return d ? d->toString(Qt::ISODate) : QStringLiteral("unset"); };
    auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return {"patient_name=" + c.patient_name,
            "document_patient=" + c.document_patient,
            "case_number=" + c.case_number,
            "birth_date=" + c.birth_date,
            "diagnosis=" + c.diagnosis,
            "concomitant_diagnosis=" + c.concomitant_diagnosis,
            "icd_code=" + c.icd_code,
            "complications=" + c.complications,
            "admission_date=" + c.admission_date,
            "discharge_date=" + c.discharge_date,
            "sick_leave_number=" + c.sick_leave_number,
            "sick_leave_from=" + date(c.sick_leave_from),
            "sick_leave_to=" + date(c.sick_leave_to),
            "extend_to=" + date(c.extend_to),
            "pay_to=" + date(c.pay_to),
            "attend_date=" + date(c.attend_date),
            "kek_number=" + c.kek_number,
            "kek_date=" + date(c.kek_date),
            "attending_doctor=" + c.attending_doctor,
            "head_of_department=" + c.head_of_department,
            "document_kind=" + QString::number(int(c.document_kind)),
            "exam_time=" + c.exam_time,
            "papule_text=" + c.papule_text,
            "is_registered=" + flag(c.is_registered)};
}

// Builds the sample in a window: the program's appends, then the doctor's typing, then the record.
inline void build_sample(MainWindow& w, CurrentCase& current, const QString& tag)
{
    for (const QString& piece : sample_appends(tag))
        w.append_to_document(piece);
    w.document_edit()->moveCursor(QTextCursor::End);
    type_text(w.document_edit(), sample_typed());
    current = sample_case(tag);
}

} // namespace kovir::test
