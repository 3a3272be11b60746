#pragma once

#include <QString>

namespace kovir {

class MainWindow;

// The dialogs that the panels' lists open. Each is plugged in here when its dialog is built;
// until then the pick opens nothing.

// List3 "Объективно": the objective status dialog.
void open_objective_status_from_panel(MainWindow& window);
// List3 "Локальный статус": the status localis dialog.
void open_status_localis_from_panel(MainWindow& window);
// List20: the blood count, blood chemistry or urinalysis dialog by name, else the free-text
// result dialog captioned with the examination.
void open_examination_from_panel(MainWindow& window, const QString& examination);

} // namespace kovir
