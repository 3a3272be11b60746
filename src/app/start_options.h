#pragma once

#include <QString>
#include <QStringList>

namespace kovir {

// What the command line asks of a run.
struct StartOptions {
    QString data_dir; // --data DIR: the folder that holds "Док", for this run
    bool check_start = false; // --check-start: start up, say where the data and the help page are, and end
    QString error; // what could not be understood, in Russian; empty when all was
};

// arguments as QCoreApplication::arguments() gives them (the program's name first).
StartOptions parse_start_options(const QStringList& arguments);

} // namespace kovir
