#pragma once

namespace kovir {

class CommandRegistry;
class Shell;

// "Объективно" and "Status Localis": the menu items, the toolbar keys and the section starters
// all run these two commands.
void install_status_dialogs(CommandRegistry& commands, Shell& shell);

} // namespace kovir
