/*
 * Builds a small modal form for the attending doctor and the head of department, and writes what
 * it holds into the shared current case. The constructor lays out the boxes and fills the head's
 * box from the settings store. Confirming copies both boxes into the case. The closing hook then
 * copies the head again and saves it, so the head survives a plain close while the attending
 * doctor does not.
 */
#include "records/doctor_dialog.h"

#include "app/current_case.h"
#include "help/help_window.h"
#include "store/settings_store.h"
#include "widgets/kept_list_widget.h"
#include "widgets/messages.h"
#include "widgets/one_line.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovir {

DoctorDialog::DoctorDialog(SettingsStore& store, CurrentCase& current, qint16& doctor_count, QWidget* parent)
    : ModalDialog(QStringLiteral("vrach"), QStringLiteral("Врач"), parent), store_(store), current_(current)
{
    auto* label2 = new QLabel(QStringLiteral("Лечащий врач"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    // The caller's counter is handed on to the list widget, so it has to outlive this dialog.
    doctors_ = new KeptListWidget(store, layout::kDoctors, doctor_count, KeptListWidget::Shape::DropDown,
                                  {"Text2", "Combo1", "Command2", "Command3"}, QStringLiteral("Добавить"), this);
    doctors_->combo()->setMinimumContentsLength(24);
    // This box belongs to the list widget; enter() reads it directly, so it must stay valid as
    // long as the dialog does.
    attending_edit_ = doctors_->edit();
    auto* label3 = new QLabel(QStringLiteral("Зав. отделением"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    head_edit_ = new QLineEdit(this);
    head_edit_->setObjectName(QStringLiteral("Text3"));
    keep_on_one_line(head_edit_);

    QPushButton* enter_button = make_button("Command1", QStringLiteral("Ввести"));
    QPushButton* help = make_button("Command5", QStringLiteral("Справка"));
    QPushButton* close_button = make_button("Command4", QStringLiteral("Закрыть"));

    // The head's box lines up with the doctor's box, left of the list buttons' column.
    auto* head_row = new QHBoxLayout;
    head_row->addWidget(head_edit_, 1);
    // The gap comes from the button's size hint, so it follows font and style: a hint of 80 leaves
    // 90 pixels.
    head_row->addSpacing(doctors_->add_button()->sizeHint().width() + 10);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label2);
    layout->addWidget(doctors_);
    layout->addSpacing(8);
    layout->addWidget(label3);
    layout->addLayout(head_row);
    layout->addSpacing(10);
    layout->addLayout(button_row({enter_button, help, close_button}));

    connect(enter_button, &QPushButton::clicked, this, &DoctorDialog::enter);
    connect(help, &QPushButton::clicked, this, &DoctorDialog::show_help);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    // Uses the same section and key that on_closed() writes; change them together or the saved
    // name is not found again.
    head_edit_->setText(
        store_.get_setting(layout::kDoctors.section, layout::kHeadOfDepartmentKey, current_.head_of_department));
    adjustSize();
}

void DoctorDialog::enter()
{
    // The case's attending doctor is set here and nowhere else in the dialog, so reject() leaves
    // the earlier one in place.
    current_.attending_doctor = attending_edit_->text();
    current_.head_of_department = head_edit_->text();
    accept();
}

void DoctorDialog::show_help()
{
    open_help_window(this, HelpTopicId::Doctor);
}

// Every way out (Ввести, Закрыть, the close box, Esc) passes here.
void DoctorDialog::on_closed()
{
    current_.head_of_department = head_edit_->text();
    store_.save_setting(layout::kDoctors.section, layout::kHeadOfDepartmentKey, head_edit_->text());
    // A failed write is reported but does not undo anything: the case already holds the new head.
    if (!store_.sync())
        show_message(this, store_write_error_text(store_), windowTitle());
}

} // namespace kovir
