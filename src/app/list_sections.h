#pragma once

namespace kovir {

class CommandRegistry;
class QuickPanels;
class Shell;

// Shows the complaint list in the phrase panel, opening the panel when it is closed.
void show_complaint_list(QuickPanels& panels);

// The seven commands that start a section from a panel instead of a dialog, menu and toolbar alike.
void install_list_sections(CommandRegistry& commands, Shell& shell, QuickPanels& panels);

} // namespace kovir
