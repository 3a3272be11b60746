#include "records/patient_commands.h"

#include "app/main_window.h"

namespace kovir {

void install_patient_commands(MainWindow& window)
{
    (void)window;
}

void run_patient_command(MainWindow& window)
{
    (void)window;
}

void open_patient_dialog_modeless(MainWindow& window)
{
    (void)window;
}

} // namespace kovir
