/*
 * Asks whether to finish the registration of the entered patient, then runs the step that had to
 * wait for the answer. The dialog itself only settles the case: "Да" writes it through
 * register_patient, "Нет" drops it, and both accept. ask_registration goes on to the next patient
 * or the end of the program only after an accept. A rejected dialog yields an outcome that tells
 * whether a write had failed before.
 */
#include "records/registration_question.h"

#include "app/app_context.h"
#include "app/current_case.h"
#include "app/shell.h"
#include "records/patient_commands.h"
#include "records/registration.h"
#include "records/registration_commands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovir {

RegistrationQuestion::RegistrationQuestion(AppContext& context, QWidget* parent)
    : ModalDialog(QStringLiteral("reg_cansel"), QStringLiteral("Регистрация не закончена"), parent), context_(context)
{
    patient_label_ = new QLabel(
        QStringLiteral("Не зарегестрирован больной") + QLatin1Char(' ') + context_.current.patient_name, this);
    patient_label_->setObjectName(QStringLiteral("Label1"));
    patient_label_->setWordWrap(true);
    question_label_ = new QLabel(QStringLiteral("Закончить регистрацию?"), this);
    question_label_->setObjectName(QStringLiteral("Label2"));
    QFont bold = patient_label_->font();
    bold.setBold(true);
    patient_label_->setFont(bold);

    QPushButton* yes = make_button("Command1", QStringLiteral("Да"));
    QPushButton* no = make_button("Command2", QStringLiteral("Нет"));
    for (QPushButton* b : {yes, no})
        b->setMinimumWidth(90);
    yes->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(patient_label_);
    layout->addWidget(question_label_);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(440);

    connect(yes, &QPushButton::clicked, this, &RegistrationQuestion::on_yes);
    connect(no, &QPushButton::clicked, this, &RegistrationQuestion::on_no);
}

// A failed write keeps the question open with the patient still entered, so the doctor can
// put things right and answer again; nothing is reopened and the program does not end.
void RegistrationQuestion::on_yes()
{
    RegistrationOptions options;
    // This reaches only the header, which is written when the entry starts a new or empty journal;
    // the entry itself does not depend on it.
    options.from_question = true;
    if (!register_patient(context_, this, options)) {
        // Never reset while the dialog lives, but read only when it is rejected: a later "Да" that
        // succeeds, or a "Нет", accepts and the earlier failure no longer counts.
        write_failed_ = true;
        return;
    }
    accept();
}

void RegistrationQuestion::on_no()
{
    // Nothing is written, yet the case ends in the same state as after a successful registration,
    // an empty name and a set flag, so the guards let it pass.
    context_.current.is_registered = true;
    context_.current.patient_name.clear();
    accept();
}

QuestionOutcome ask_registration(Shell& shell, AfterAnswer then)
{
    {
        // The inner block destroys the question before the next step, so neither the patient
        // dialog nor the end of the program starts while it still exists.
        RegistrationQuestion question(shell.context(), shell.dialog_parent());
        if (question.exec() != QDialog::Accepted)
            return question.write_failed() ? QuestionOutcome::DismissedAfterFailure : QuestionOutcome::Dismissed;
    }
    switch (then) {
    case AfterAnswer::ReopenPatient:
        // Either answer left the flag set, and with it set the registration command refuses to
        // write the next patient.
        shell.context().current.is_registered = false;
        open_patient_dialog_modeless(shell);
        break;
    case AfterAnswer::EndProgram:
        shell.end_program();
        break;
    }
    return QuestionOutcome::Answered;
}

} // namespace kovir
