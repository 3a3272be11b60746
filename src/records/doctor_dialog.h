#pragma once

#include "widgets/modal_dialog.h"

class QLineEdit;

namespace kovir {

class KeptListWidget;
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
    void enter();
    void show_help();

    SettingsStore& store_;
    CurrentCase& current_;

    KeptListWidget* doctors_ = nullptr; // Text2 above Combo1, "Добавить", "Удалить"
    QLineEdit* attending_edit_ = nullptr; // Text2
    QLineEdit* head_edit_ = nullptr; // Text3
};

} // namespace kovir
