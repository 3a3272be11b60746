#pragma once

#include <QString>

#include <memory>

namespace kovir {

class MainWindow;
class SettingsStore;
struct CurrentCase;
struct RunState;

// The main window with every command of the program plugged in.
std::unique_ptr<MainWindow> create_main_window(SettingsStore& store, CurrentCase& current, RunState& state,
                                               const QString& data_folder);

// The program: the store, the case record and the main window over the data folder of this run.
int run_application(int argc, char** argv);

} // namespace kovir
