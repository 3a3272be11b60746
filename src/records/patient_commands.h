#pragma once

namespace kovir {

class MainWindow;

// Doctor, patient and finishing commands, the about box.
void install_patient_commands(MainWindow& window);

// The patient command: guard, panels closed, is_registered cleared, the dialog, complaint_clicks reset.
void run_patient_command(MainWindow& window);
// Opens the patient dialog without blocking the main window (after the registration question).
void open_patient_dialog_modeless(MainWindow& window);

} // namespace kovir
