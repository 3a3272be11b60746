#pragma once

#include "app/commands.h"
#include "store/store_layout.h"

#include <QString>

#include <optional>
#include <vector>

namespace kovir {

class CommandRegistry;
class QuickPanels;
class Shell;
struct RunState;

// The main-window list that an editor keeps in step.
enum class KeptList { Examinations, Complaints, Shared };

// The six editors are one design; a row tells them apart.
struct PhraseListEditorRow {
    QString name;     // objectName of the dialog
    QString caption;
    layout::ListLayout list_layout; // numbered list, "obs (n)" keys
    KeptList kept_list;
    int label;        // the "+" label that opens it
    std::optional<CommandId> menu_command; // the item of "Ваши записи", if any
};

const std::vector<PhraseListEditorRow>& phrase_list_editor_table();

// Wires the "+" labels and the menu items to the editors; their counts are the run's.
void install_phrase_list_editors(CommandRegistry& commands, Shell& shell, QuickPanels& panels, RunState& state);

} // namespace kovir
