#pragma once

namespace kovir {

class CommandRegistry;
class Shell;

// Registration, the registration guard on closing and the archive search.
void install_registration_commands(CommandRegistry& commands, Shell& shell);

// The registration guard of the patient command: with an entered, unregistered patient it asks
// the registration question and returns true (the command then stops).
bool patient_guard_takes_over(Shell& shell);

// "Регистрация" of the menu and "registr" of the toolbar alike: a failed write is reported and
// the patient stays entered, never followed by the success message.
void run_registration_command(Shell& shell);
// "Поиск" of the menu and "sorch" of the toolbar.
void open_archive_search(Shell& shell);

} // namespace kovir
