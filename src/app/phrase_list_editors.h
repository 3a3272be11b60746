#pragma once

#include "app/commands.h"

#include <QString>

#include <optional>
#include <vector>

namespace kovir {

class MainWindow;

// The main-window list that an editor keeps in step.
enum class KeptList { Examinations, Complaints, Shared };

// The six editors are one design; a row tells them apart.
struct PhraseListEditorRow {
    QString name;     // objectName of the dialog
    QString caption;
    QString section;  // numbered list, "obs (n)" keys
    KeptList list;
    int label;        // the "+" label that opens it
    std::optional<CommandId> menu_command; // the item of "Ваши записи", if any
};

const std::vector<PhraseListEditorRow>& phrase_list_editor_table();

// Wires the "+" labels and the menu items to the editors; their counts live as long as the window.
void install_phrase_list_editors(MainWindow& window);

} // namespace kovir
