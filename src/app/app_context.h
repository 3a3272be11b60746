#pragma once

#include <QString>

namespace kovir {

class SettingsStore;
struct CurrentCase;
class Document;

// What every dialog may need, handed over by reference from the main window.
struct AppContext {
    SettingsStore& store;
    CurrentCase& current;
    Document& document;
    QString program_dir;

    QString doc_dir() const;       // "Док" beside the program
    QString protocol_dir() const;  // "Док/Прот"
    QString journal_path() const;  // "Док/Журнал.txt"
};

} // namespace kovir
