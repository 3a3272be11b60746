#pragma once

#include <memory>

class QWidget;

namespace kovir {

struct AppContext;
class CommandRegistry;
class ProtocolIndexKeeper;
class Shell;
struct RegistrationOptions;

// Registration, the registration guard on closing and the archive search over the run's text index.
void install_registration_commands(CommandRegistry& commands, Shell& shell,
                                   std::unique_ptr<ProtocolIndexKeeper>& protocol_index);

// The registration guard of the patient command: with an entered, unregistered patient it asks
// the registration question and returns true (the command then stops).
bool patient_guard_takes_over(Shell& shell);

// Writes the entered patient's registration and tells the doctor how it went, by the command and
// the question alike: once written, the patient counts as registered and a new one may be entered;
// a failure is said and leaves him entered. True when it was written.
bool register_patient(AppContext& context, QWidget* parent, const RegistrationOptions& options);

// "Регистрация" of the menu and "registr" of the toolbar alike: a failed write is reported and
// the patient stays entered, never followed by the success message.
void run_registration_command(Shell& shell);
// "Поиск" of the menu and "sorch" of the toolbar; makes the text index when the start did not.
void open_archive_search(Shell& shell, std::unique_ptr<ProtocolIndexKeeper>& protocol_index);

} // namespace kovir
