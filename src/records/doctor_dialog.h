#pragma once

#include "widgets/kept_list_editor.h"
#include "widgets/modal_dialog.h"

class QComboBox;
class QLineEdit;

namespace kovir {

class SettingsStore;
struct CurrentCase;

// vrach: the attending doctor picked from the kept list "Doctor", and the head of department ("sav").
// doctor_count is the dialog's own count; it belongs to the caller so that it lasts the whole run.
class DoctorDialog : public ModalDialog {
    Q_OBJECT
public:
    DoctorDialog(SettingsStore& store, CurrentCase& current, qint16& doctor_count, QWidget* parent = nullptr);

protected:
    void on_closed() override;

private:
    void fill_list();
    void add_doctor();
    void delete_doctor();
    void enter();
    void show_help();

    SettingsStore& store_;
    CurrentCase& current_;
    KeptListEditor doctors_;

    QLineEdit* attending_edit_ = nullptr;  // Text2
    QComboBox* doctor_combo_ = nullptr;    // Combo1
    QLineEdit* head_edit_ = nullptr;       // Text3
};

} // namespace kovir
