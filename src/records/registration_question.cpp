#include "records/registration_question.h"

#include "app/app_context.h"
#include "app/current_case.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "records/patient_commands.h"
#include "records/registration.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovir {

RegistrationQuestion::RegistrationQuestion(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("reg_cansel"));
    setWindowTitle(QStringLiteral("Регистрация не закончена"));
    setModal(true);

    label1_ = new QLabel(QStringLiteral("Не зарегестрирован больной") + QLatin1Char(' ') + context_.current.patient_name, this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    label2_ = new QLabel(QStringLiteral("Закончить регистрацию?"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    QFont bold = label1_->font();
    bold.setBold(true);
    label1_->setFont(bold);

    command1_ = new QPushButton(QStringLiteral("Да"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command2_ = new QPushButton(QStringLiteral("Нет"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {command1_, command2_})
        b->setMinimumWidth(90);
    command1_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1_);
    buttons->addWidget(command2_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(label1_);
    layout->addWidget(label2_);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(440);

    connect(command1_, &QPushButton::clicked, this, &RegistrationQuestion::on_yes);
    connect(command2_, &QPushButton::clicked, this, &RegistrationQuestion::on_no);
}

void RegistrationQuestion::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    center_on_screen(this);
}

// A failed write keeps the question open with the patient still entered, so the doctor can
// put things right and answer again; nothing is reopened and the program does not end.
void RegistrationQuestion::on_yes()
{
    RegistrationOptions options;
    options.from_question = true;
    const RegistrationResult result = write_registration(context_, options);
    if (!result.ok) {
        write_failed_ = true;
        show_message(this, result.error, QStringLiteral("Регистрация"));
        return;
    }
    show_message(this, QStringLiteral("Больной зарегистрирован"), QStringLiteral("Регистрация"));
    context_.current.is_registered = true;
    context_.current.patient_name.clear();
    accept();
}

void RegistrationQuestion::on_no()
{
    context_.current.is_registered = true;
    context_.current.patient_name.clear();
    accept();
}

QuestionOutcome ask_registration(MainWindow& window)
{
    CurrentCase& current = window.context().current;
    {
        RegistrationQuestion question(window.context(), &window);
        if (question.exec() != QDialog::Accepted)
            return question.write_failed() ? QuestionOutcome::DismissedAfterFailure : QuestionOutcome::Dismissed;
    }
    if (current.reopen_patient) {
        current.reopen_patient = false;
        current.is_registered = false;
        open_patient_dialog_modeless(window);
    }
    if (current.exit_pending)
        window.end_program();
    return QuestionOutcome::Answered;
}

} // namespace kovir
