#pragma once

#include "app/data_folder.h"
#include "app/start_options.h"

class QWidget;

namespace kovir {

class SettingsStore;

// The data folder of this run, chosen from the command line, the store and the places on disk,
// and made ready; problem is the message for a folder that cannot be used.
struct StartUp {
    StartOptions options;
    DataFolderChoice data;
    QString problem;
    bool lacks_journal = false; // a usable folder named by --data or data_dir, without "Док"

    // Whether the program may make "Док" there without asking.
    bool ready() const { return problem.isEmpty() && !lacks_journal; }
};

StartUp prepare_start(const QStringList& arguments, const SettingsStore& store);

// --check-start: prints the data folder, the help page and whether Qt speaks Russian, one per line,
// and what is wrong with them on the error stream; 0 when all three and the command line are in order.
int report_start_check(const StartUp& start, const QString& help_file, bool translated);

// With KOVIR_QUIT_AFTER_FIRST_PAINT set in the environment the process ends as soon as the window
// has painted once, with nothing after: what the start-up benchmark times.
void quit_after_first_paint_when_asked(QWidget& window);

} // namespace kovir
