#include "records/doctor_dialog.h"

#include "app/current_case.h"
#include "app/messages.h"
#include "help/help_window.h"
#include "store/settings_store.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovir {

namespace {

const QString kSection = QStringLiteral("Doctor");
const QString kHeadKey = QStringLiteral("sav");

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

DoctorDialog::DoctorDialog(SettingsStore& store, CurrentCase& current, qint16& doctor_count, QWidget* parent)
    : QDialog(parent), store_(store), current_(current), doctor_count_(doctor_count),
      list_(store, kSection, ListVariant::SectionItems)
{
    setObjectName(QStringLiteral("vrach"));
    setWindowTitle(QStringLiteral("Врач"));
    setModal(true);

    auto* label2 = new QLabel(QStringLiteral("Лечащий врач"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setMinimumContentsLength(24);
    auto* label3 = new QLabel(QStringLiteral("Зав. отделением"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    text3_ = new QLineEdit(this);
    text3_->setObjectName(QStringLiteral("Text3"));

    QPushButton* add = make_button(this, "Command2", QStringLiteral("Добавить"));
    QPushButton* remove = make_button(this, "Command3", QStringLiteral("Удалить"));
    QPushButton* enter_button = make_button(this, "Command1", QStringLiteral("Ввести"));
    QPushButton* help = make_button(this, "Command5", QStringLiteral("Справка"));
    QPushButton* close_button = make_button(this, "Command4", QStringLiteral("Закрыть"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addWidget(label2, 0, 0, 1, 2);
    grid->addWidget(text2_, 1, 0);
    grid->addWidget(add, 1, 1);
    grid->addWidget(combo1_, 2, 0);
    grid->addWidget(remove, 2, 1);
    grid->addItem(new QSpacerItem(0, 8), 3, 0);
    grid->addWidget(label3, 4, 0, 1, 2);
    grid->addWidget(text3_, 5, 0);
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

    connect(combo1_, &QComboBox::activated, this, [this] { text2_->setText(combo1_->currentText()); });
    connect(add, &QPushButton::clicked, this, &DoctorDialog::add_doctor);
    connect(remove, &QPushButton::clicked, this, &DoctorDialog::delete_doctor);
    connect(enter_button, &QPushButton::clicked, this, &DoctorDialog::enter);
    connect(help, &QPushButton::clicked, this, &DoctorDialog::show_help);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    entries_ = list_.read_editor(doctor_count_);
    fill_list();
    text3_->setText(store_.get_setting(kSection, kHeadKey, current_.head_of_department));
    adjustSize();
}

void DoctorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    center_on_screen(this);
}

void DoctorDialog::fill_list()
{
    combo1_->clear();
    combo1_->addItems(entries_);
    // Nothing is picked until the doctor picks it; "Удалить" needs a pick.
    combo1_->setCurrentIndex(-1);
}

void DoctorDialog::add_doctor()
{
    const QString name = text2_->text();
    if (name.isEmpty())
        return;
    const int picked = combo1_->currentIndex();
    const AddOutcome outcome = list_.add(entries_, doctor_count_, name);
    if (outcome == AddOutcome::Full) {
        show_message(this, list_full_text(), QStringLiteral("Врач"));
        return;
    }
    combo1_->addItem(name);
    combo1_->setCurrentIndex(picked);
    text2_->clear();
    if (outcome == AddOutcome::NotWritten)
        report_store_failure();
}

void DoctorDialog::delete_doctor()
{
    const int picked = combo1_->currentIndex();
    if (picked < 0 || text2_->text().isEmpty())
        return;
    // Deleting the section takes "sav" with it; closing the dialog writes it back.
    const bool stored = list_.remove(entries_, doctor_count_, picked);
    text2_->clear();
    fill_list();
    if (!stored)
        report_store_failure();
}

void DoctorDialog::enter()
{
    current_.attending_doctor = text2_->text();
    current_.head_of_department = text3_->text();
    accept();
}

void DoctorDialog::show_help()
{
    current_.help_doctor = true;
    open_help_window(this, current_);
}

// Every way out (Ввести, Закрыть, the close box, Esc) passes here.
void DoctorDialog::done(int result)
{
    if (!closed_) {
        closed_ = true;
        current_.head_of_department = text3_->text();
        store_.save_setting(kSection, kHeadKey, text3_->text());
        if (!store_.sync())
            report_store_failure();
    }
    QDialog::done(result);
}

void DoctorDialog::report_store_failure()
{
    show_message(this, store_write_error_text(store_), QStringLiteral("Врач"));
}

} // namespace kovir
