#pragma once

#include "app/commands.h"
#include "store/store_layout.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kovir {

class CommandRegistry;
class QuickPanels;
class Shell;

// The main-window list that an editor keeps in step.
enum class KeptList { Examinations, Complaints, Shared };

// The six editors are one design; a row tells them apart.
struct PhraseListEditorRow {
    QString name; // objectName of the dialog
    QString caption;
    layout::ListLayout list_layout; // numbered list, "obs (n)" keys
    KeptList kept_list;
    int label; // the "+" label that opens it
    std::optional<CommandId> menu_command; // the item of "Ваши записи", if any
};

const std::vector<PhraseListEditorRow>& phrase_list_editor_table();

// Each editor's belief of its list's item count, in the order of the table, kept for the run.
using PhraseEditorCounts = std::array<qint16, 6>;

// Wires the "+" labels and the menu items to the editors.
void install_phrase_list_editors(CommandRegistry& commands, Shell& shell, QuickPanels& panels,
                                 PhraseEditorCounts& counts);

} // namespace kovir
