/*
 * Ties the About command to a modal box; the handler keeps shell by reference, so shell must
 * outlive the binding.
 */
#include "help/help_commands.h"

#include "app/command_registry.h"
#include "app/shell.h"
#include "help/about_box.h"

namespace kovir {

void install_help_commands(CommandRegistry& commands, Shell& shell)
{
    commands.bind(CommandId::About, [&shell] {
        AboutBox box(shell.context().data_folder, shell.dialog_parent());
        box.exec();
    });
}

} // namespace kovir
