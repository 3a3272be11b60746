#pragma once

#include <QString>

#include <memory>

namespace kovir {

class MainWindow;
class SettingsStore;
struct CurrentCase;
struct RunState;

struct StartUp;

// The main window with every command of the program plugged in; make_doc_folder as for MainWindow.
std::unique_ptr<MainWindow> create_main_window(SettingsStore& store, CurrentCase& current, RunState& state,
                                               const QString& program_dir, bool make_doc_folder = true);

// The main window over the data folder the start chose, once the doctor has been told what is wrong
// with that folder (one message) or asked whether to start a new journal in a named folder without one.
std::unique_ptr<MainWindow> open_main_window(SettingsStore& store, CurrentCase& current, RunState& state,
                                             const StartUp& start);

// The program: the store, the case record and the main window over the data folder of this run.
int run_application(int argc, char** argv);

} // namespace kovir
