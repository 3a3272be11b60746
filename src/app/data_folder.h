#pragma once

#include <QString>
#include <QStringList>

namespace kovir {

// Where the folder that holds "Док" came from, in the order the choice is made.
enum class DataFolderSource {
    CommandLine, // --data DIR
    Setting, // "data_dir" of section "Settings"
    ProgramFolder,
    Documents, // the user's documents folder + "/Ковирон"
};

struct DataFolderInputs {
    QString command_line; // the value of --data, empty when not given
    QString setting; // the stored data_dir, empty when not set
    QString program_dir; // the executable's folder
    bool program_dir_is_portable; // see program_folder_is_portable
    QString documents_dir; // the user's documents folder
    QString working_dir; // a relative --data is taken from here
    QString home_dir; // a relative data_dir is taken from here
};

struct DataFolderChoice {
    QString path; // absolute and clean
    DataFolderSource source;

    friend bool operator==(const DataFolderChoice&, const DataFolderChoice&) = default;
};

// The first of: --data, the data_dir setting, a portable program folder, documents + "/Ковирон".
// Blank values do not count. Touches nothing.
DataFolderChoice choose_data_folder(const DataFolderInputs& in);

// A build or a portable copy keeps its data beside itself: the folder takes a new file and already
// holds the help page or "Док". An installed program's folder (/usr/bin) holds neither.
bool program_folder_is_portable(const QString& program_dir);

// Makes the chosen folder ready and returns the Russian message for one that cannot be used, or an
// empty text. Only the documents folder is created: a configured folder that is missing is most
// likely a share that is not mounted, and creating it would start a second journal.
QString prepare_data_folder(const DataFolderChoice& choice);

// A folder named by --data or data_dir that holds no "Док": most likely a share that is not mounted,
// whose empty mount point must not start a second journal without the doctor's word. The program's
// own folder and the documents folder get their "Док" as they always have.
bool lacks_journal(const DataFolderChoice& choice);
// What is said of such a folder: by --check-start, and as the question at start.
QString no_journal_text(const QString& data_dir);
QString new_journal_question_text(const QString& data_dir);

// Whether a new file can be made in the folder (a real try: permission bits say little to root or
// on a network share).
bool folder_takes_files(const QString& dir);

// The help page: beside the program, else in the first of the installed data folders that has it.
// When none has it, the path beside the program (so its absence can be reported by name).
QString find_help_page(const QString& program_dir, const QStringList& installed_dirs);

// The folders where an installed program keeps its data: "kovir" under each of the system's
// data folders ($XDG_DATA_HOME, $XDG_DATA_DIRS: /usr/local/share, /usr/share). The application's
// own data location would add the organisation name as well (/usr/share/kovir/kovir).
QStringList installed_data_dirs();

inline const QString kHelpPageName = QStringLiteral("Help.html");

} // namespace kovir
