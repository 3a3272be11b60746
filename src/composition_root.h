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

// The main window with the modules' commands plugged in; a command that none of them bound is
// disabled.
std::unique_ptr<MainWindow> create_main_window(SettingsStore& store, CurrentCase& current, RunState& state,
                                               const QString& data_folder,
                                               const std::vector<CommandModule>& modules = program_modules());

// The program: the store, the case record and the main window over the data folder of this run.
int run_application(int argc, char** argv);

} // namespace kovir
