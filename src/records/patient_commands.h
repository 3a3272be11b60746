#pragma once

#include <QtGlobal>

namespace kovir {

class CommandRegistry;
class Shell;

// Doctor, patient and finishing commands; doctor_count is the doctor dialog's belief of the stored
// count, kept for the run.
void install_patient_commands(CommandRegistry& commands, Shell& shell, qint16& doctor_count);

// The patient command: guard, panels closed, is_registered cleared, the dialog, complaint_clicks reset.
void run_patient_command(Shell& shell);
// Opens the patient dialog without blocking the main window (after the registration question);
// leaving it resets complaint_clicks as the patient command does.
void open_patient_dialog_modeless(Shell& shell);

} // namespace kovir
