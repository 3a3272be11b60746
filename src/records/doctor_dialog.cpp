#include "records/doctor_dialog.h"

#include "app/current_case.h"
#include "help/help_window.h"
#include "store/settings_store.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovir {

namespace {

} // namespace

DoctorDialog::DoctorDialog(SettingsStore& store, CurrentCase& current, qint16& doctor_count, QWidget* parent)
    : ModalDialog(QStringLiteral("vrach"), QStringLiteral("Врач"), parent), store_(store), current_(current),
      doctors_(store, layout::kDoctors, doctor_count, this)
{
    auto* label2 = new QLabel(QStringLiteral("Лечащий врач"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    attending_edit_ = new QLineEdit(this);
    attending_edit_->setObjectName(QStringLiteral("Text2"));
    doctor_combo_ = new QComboBox(this);
    doctor_combo_->setObjectName(QStringLiteral("Combo1"));
    doctor_combo_->setMinimumContentsLength(24);
    auto* label3 = new QLabel(QStringLiteral("Зав. отделением"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    head_edit_ = new QLineEdit(this);
    head_edit_->setObjectName(QStringLiteral("Text3"));

    QPushButton* add = make_button("Command2", QStringLiteral("Добавить"));
    QPushButton* remove = make_button("Command3", QStringLiteral("Удалить"));
    QPushButton* enter_button = make_button("Command1", QStringLiteral("Ввести"));
    QPushButton* help = make_button("Command5", QStringLiteral("Справка"));
    QPushButton* close_button = make_button("Command4", QStringLiteral("Закрыть"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addWidget(label2, 0, 0, 1, 2);
    grid->addWidget(attending_edit_, 1, 0);
    grid->addWidget(add, 1, 1);
    grid->addWidget(doctor_combo_, 2, 0);
    grid->addWidget(remove, 2, 1);
    grid->addItem(new QSpacerItem(0, 8), 3, 0);
    grid->addWidget(label3, 4, 0, 1, 2);
    grid->addWidget(head_edit_, 5, 0);
    grid->setColumnStretch(0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(enter_button);
    buttons->addWidget(help);
    buttons->addWidget(close_button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    connect(doctor_combo_, &QComboBox::activated, this, [this] { attending_edit_->setText(doctor_combo_->currentText()); });
    connect(add, &QPushButton::clicked, this, &DoctorDialog::add_doctor);
    connect(remove, &QPushButton::clicked, this, &DoctorDialog::delete_doctor);
    connect(enter_button, &QPushButton::clicked, this, &DoctorDialog::enter);
    connect(help, &QPushButton::clicked, this, &DoctorDialog::show_help);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    fill_list();
    head_edit_->setText(
        store_.get_setting(layout::kDoctors.section, layout::kHeadOfDepartmentKey, current_.head_of_department));
    adjustSize();
}

void DoctorDialog::fill_list()
{
    doctor_combo_->clear();
    doctor_combo_->addItems(doctors_.entries());
    // Nothing is picked until the doctor picks it; "Удалить" needs a pick.
    doctor_combo_->setCurrentIndex(-1);
}

void DoctorDialog::add_doctor()
{
    const QString name = attending_edit_->text();
    if (name.isEmpty())
        return;
    if (!doctors_.add(name))
        return;
    // Adding to an empty combo box makes the new item current, which "Удалить" would take as a pick.
    const int picked = doctor_combo_->currentIndex();
    doctor_combo_->addItem(name);
    doctor_combo_->setCurrentIndex(picked);
    attending_edit_->clear();
}

void DoctorDialog::delete_doctor()
{
    const int picked = doctor_combo_->currentIndex();
    if (picked < 0 || attending_edit_->text().isEmpty())
        return;
    // Deleting the section takes "sav" with it; closing the dialog writes it back.
    doctors_.remove(picked);
    attending_edit_->clear();
    fill_list();
}

void DoctorDialog::enter()
{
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
    if (!store_.sync())
        show_message(this, store_write_error_text(store_), windowTitle());
}

} // namespace kovir
