#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kovir {

class CommandRegistry;
class MainWindow;
class SettingsStore;
struct CurrentCase;
struct RunState;

// One part of the program binding its commands to the main window.
using CommandModule = std::function<void(CommandRegistry& commands, MainWindow& window, RunState& state)>;

// Every part of the program, in the order they are plugged in.
const std::vector<CommandModule>& program_modules();

// When the main window's hidden quick panels are built: at once, or (at start) just after the
// window's first paint, so that they do not hold it back.
enum class QuickPanelsBuilt { AtOnce, AfterFirstPaint };

// The main window with the modules' commands plugged in; a command that none of them bound is
// disabled. make_doc_folder as for MainWindow.
std::unique_ptr<MainWindow> create_main_window(SettingsStore& store, CurrentCase& current, RunState& state,
                                               const QString& data_folder,
                                               const std::vector<CommandModule>& modules = program_modules(),
                                               bool make_doc_folder = true,
                                               QuickPanelsBuilt panels = QuickPanelsBuilt::AtOnce);

struct StartUp;

// The main window over the data folder the start chose, once the doctor has been told what is wrong
// with that folder (one message) or asked whether to start a new journal in a named folder without one.
std::unique_ptr<MainWindow> open_main_window(SettingsStore& store, CurrentCase& current, RunState& state,
                                             const StartUp& start);

// The program: the store, the case record and the main window over the data folder of this run.
int run_application(int argc, char** argv);

} // namespace kovir
