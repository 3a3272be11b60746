#pragma once

#include "app/phrase_list_editors.h"

namespace kovir {

class CommandRegistry;
class QuickPanels;
class Shell;

// The actions of the main window's lists and "+" labels, the list-based section commands and
// the phrase list editors.
void install_phrase_panels(CommandRegistry& commands, Shell& shell, QuickPanels& panels, PhraseEditorCounts& counts);

} // namespace kovir
