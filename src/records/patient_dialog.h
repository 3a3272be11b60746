#pragma once

#include "widgets/modal_dialog.h"

class QLineEdit;
class QRadioButton;

namespace kovir {

class DatePicker;
namespace icd10 {
class Catalog;
}
class Document;
struct CurrentCase;

// bolnoy: the patient's particulars, the sick-leave certificate and the kind of document.
// "Ввести" stores them in the case record and writes the document's opening.
class PatientDialog : public ModalDialog {
    Q_OBJECT
public:
    PatientDialog(CurrentCase& current, Document& document, icd10::Catalog& icd10_catalog, QWidget* parent = nullptr);

private:
    void build();
    void ask_time(bool selected);
    void store_fields();
    void enter();

    CurrentCase& current_;
    Document& document_;
    icd10::Catalog& icd10_catalog_;

    QLineEdit* name_ = nullptr; // Text1
    QLineEdit* case_number_ = nullptr; // Text6
    DatePicker* birth_date_ = nullptr; // Combo3, Combo2, Combo1
    QLineEdit* diagnosis_ = nullptr; // Text3
    QLineEdit* icd_code_ = nullptr; // Text7
    QLineEdit* complications_ = nullptr; // Text11
    QLineEdit* concomitant_diagnosis_ = nullptr; // Text17
    QLineEdit* admission_date_ = nullptr; // Text5
    QLineEdit* discharge_date_ = nullptr; // Text4
    QLineEdit* sick_leave_number_ = nullptr; // Text8
    QLineEdit* sick_leave_from_ = nullptr; // Text10
    QLineEdit* sick_leave_to_ = nullptr; // Text9
    QLineEdit* extend_to_ = nullptr; // Text12
    QLineEdit* pay_to_ = nullptr; // Text13
    QLineEdit* attend_date_ = nullptr; // Text14
    QLineEdit* kek_number_ = nullptr; // Text15
    QLineEdit* kek_date_ = nullptr; // Text16
    QRadioButton* epicrisis_ = nullptr; // Option1
    QRadioButton* examination_ = nullptr; // Option2
    QRadioButton* diary_ = nullptr; // Option3
};

} // namespace kovir
