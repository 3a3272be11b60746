#pragma once

#include "store/numbered_list.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kovir {

class SettingsStore;
struct CurrentCase;

// vrach: the attending doctor picked from the kept list "Doctor", and the head of department ("sav").
// doctor_count is the dialog's own count; it belongs to the caller so that it lasts the whole run.
class DoctorDialog : public QDialog {
    Q_OBJECT
public:
    DoctorDialog(SettingsStore& store, CurrentCase& current, qint16& doctor_count, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill_list();
    void add_doctor();
    void delete_doctor();
    void enter();
    void show_help();
    void report_store_failure();

    SettingsStore& store_;
    CurrentCase& current_;
    qint16& doctor_count_;
    NumberedList list_;
    QStringList entries_;
    bool closed_ = false;

    QLineEdit* text2_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QLineEdit* text3_ = nullptr;
};

} // namespace kovir
