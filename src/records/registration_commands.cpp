/*
 * Connects the registration transaction to the program's commands and to the closing of the
 * window. The command and the registration question both end in register_patient, which runs the
 * write and changes the current case only after it succeeded. An entered name with is_registered
 * still false is the state that holds up both a new patient and the end of the program. A
 * successful write leaves the name empty and the flag set, so neither guard asks again.
 */
#include "records/registration_commands.h"

#include "app/app_context.h"
#include "app/command_registry.h"
#include "app/current_case.h"
#include "app/shell.h"
#include "records/archive_search.h"
#include "records/registration.h"
#include "records/registration_question.h"
#include "textsearch/index_keeper.h"
#include "widgets/messages.h"

namespace kovir {

namespace {

bool unregistered_patient(const CurrentCase& current)
{
    return !current.patient_name.isEmpty() && !current.is_registered;
}

} // namespace

bool register_patient(AppContext& context, QWidget* parent, const RegistrationOptions& options)
{
    const QString title = QStringLiteral("Регистрация");
    const RegistrationResult result = write_registration(context, options);
    if (!result.ok) {
        show_message(parent, result.error, title);
        return false;
    }
    // With the name gone, a second "Регистрация" asks for the patient's data instead of writing
    // the same patient twice. On failure the return above is taken first, so the case stays as
    // entered and can be tried again.
    context.current.patient_name.clear();
    context.current.is_registered = true;
    show_message(parent, QStringLiteral("Больной зарегистрирован"), title);
    return true;
}

void run_registration_command(Shell& shell)
{
    QWidget* parent = shell.dialog_parent();
    CurrentCase& current = shell.context().current;
    const QString title = QStringLiteral("Регистрация");
    if (current.patient_name.isEmpty()) {
        show_message(parent, QStringLiteral("Введите данные больного"), title);
        return;
    }
    if (current.is_registered) {
        show_message(parent, QStringLiteral("Больной зарегистрирован"), title);
        return;
    }
    register_patient(shell.context(), parent, RegistrationOptions{});
}

void open_archive_search(Shell& shell, std::unique_ptr<ProtocolIndexKeeper>& protocol_index)
{
    // The caller owns the pointer; once it is set, later searches reuse the same keeper.
    if (!protocol_index)
        protocol_index = std::make_unique<ProtocolIndexKeeper>(default_index_path(), shell.context().protocol_dir());
    ArchiveSearch search(shell.context(), *protocol_index, shell.dialog_parent());
    search.exec();
}

bool patient_guard_takes_over(Shell& shell)
{
    if (!unregistered_patient(shell.context().current))
        return false;
    // The outcome is not needed: even a dismissed question stops the command, and after an answer
    // ask_registration itself reopens the patient dialog.
    ask_registration(shell, AfterAnswer::ReopenPatient);
    return true;
}

void install_registration_commands(CommandRegistry& commands, Shell& shell,
                                   std::unique_ptr<ProtocolIndexKeeper>& protocol_index)
{
    commands.bind(CommandId::Register, [&shell] { run_registration_command(shell); });
    // Both are captured by reference, so the shell and the caller's pointer must outlive this
    // binding. The pointer may still be null here, as it is looked at only when the command runs.
    commands.bind(CommandId::Search, [&shell, &protocol_index] { open_archive_search(shell, protocol_index); });
    // An answer or the close box lets the close go on, without the geometry being saved. Only a
    // registration that failed to write keeps the window open: ending then would lose the document.
    shell.set_close_guard([&shell] {
        if (!unregistered_patient(shell.context().current))
            return CloseGuard::Pass;
        if (ask_registration(shell, AfterAnswer::EndProgram) == QuestionOutcome::DismissedAfterFailure)
            return CloseGuard::KeepOpen;
        return CloseGuard::TakenOver;
    });
}

} // namespace kovir
