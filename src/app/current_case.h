#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace kovir {

// What the document being written is, as the patient dialog's option set it.
enum class DocumentKind { None, Epicrisis, Examination, Diary };

// The case being written: what the dialogs hand to each other during one run. Never stored.
struct CurrentCase {
    // Patient particulars, written by the patient dialog.
    QString patient_name;
    // The patient the document is written for: the name the patient dialog last stored, which
    // registration leaves in place when it empties patient_name.
    QString document_patient;
    QString case_number;
    QString birth_date;
    QString diagnosis;
    QString concomitant_diagnosis;
    QString icd_code;
    QString complications;
    QString admission_date; // kept exactly as typed
    QString discharge_date; // kept exactly as typed
    QString sick_leave_number;
    std::optional<QDate> sick_leave_from;
    std::optional<QDate> sick_leave_to;
    std::optional<QDate> extend_to;
    std::optional<QDate> pay_to;
    std::optional<QDate> attend_date;
    QString kek_number;
    std::optional<QDate> kek_date;

    // Doctors.
    QString attending_doctor;
    QString head_of_department;

    DocumentKind document_kind = DocumentKind::None;
    QString exam_time;

    // Hand-over values between dialogs.
    QString papule_text;

    // Registration state.
    bool is_registered = false;
};

} // namespace kovir
