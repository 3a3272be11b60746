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
    QString data_folder; // the one that holds "Док" (the program's own in a portable copy)

    QString doc_dir() const; // "Док" in the data folder
    QString protocol_dir() const; // "Док/Прот"
    QString print_dir() const; // "Док/Печать": the PDF of every print
    QString journal_path() const; // "Док/Журнал.txt"
};

} // namespace kovir
