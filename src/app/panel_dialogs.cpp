#include "app/panel_dialogs.h"

#include "app/main_window.h"

namespace kovir {

void open_objective_status_from_panel(MainWindow& window)
{
    (void)window; // the objective status dialog is not built yet
}

void open_status_localis_from_panel(MainWindow& window)
{
    (void)window; // the status localis dialog is not built yet
}

void open_examination_from_panel(MainWindow& window, const QString& examination)
{
    (void)window; // the laboratory dialogs are not built yet
    (void)examination;
}

} // namespace kovir
