#include "records/registration_commands.h"

#include "app/current_case.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "records/archive_search.h"
#include "records/registration.h"
#include "records/registration_question.h"

namespace kovir {

namespace {

bool unregistered_patient(const CurrentCase& current)
{
    return !current.patient_name.isEmpty() && !current.is_registered;
}

} // namespace

void run_registration_command(MainWindow& window)
{
    CurrentCase& current = window.context().current;
    const QString title = QStringLiteral("Регистрация");
    if (current.patient_name.isEmpty()) {
        show_message(&window, QStringLiteral("Введите данные больного"), title);
        return;
    }
    if (!current.is_registered) {
        const RegistrationResult result = write_registration(window.context());
        if (!result.ok) {
            show_message(&window, result.error, title);
            return;
        }
        current.patient_name.clear();
        current.is_registered = true;
    }
    show_message(&window, QStringLiteral("Больной зарегистрирован"), title);
}

void open_archive_search(MainWindow& window)
{
    ArchiveSearch search(window.context(), &window);
    search.exec();
}

void install_registration_commands(MainWindow& window)
{
    window.set_command_handler(CommandId::Register, [&window] { run_registration_command(window); });
    window.set_command_handler(CommandId::Search, [&window] { open_archive_search(window); });

    window.set_patient_guard([&window] {
        CurrentCase& current = window.context().current;
        if (!unregistered_patient(current))
            return false;
        current.reopen_patient = true;
        ask_registration(window);
        return true;
    });
    // An answer or the close box lets the close go on, without the geometry being saved. Only a
    // registration that failed to write keeps the window open: ending then would lose the document.
    window.set_close_guard([&window] {
        CurrentCase& current = window.context().current;
        if (!unregistered_patient(current))
            return CloseGuard::Pass;
        current.exit_pending = true;
        if (ask_registration(window) == QuestionOutcome::DismissedAfterFailure) {
            current.exit_pending = false; // a later answer must not end the program
            return CloseGuard::KeepOpen;
        }
        return CloseGuard::TakenOver;
    });
}

} // namespace kovir
