/*
 * Binds the anamnesis command to a handler that builds a new dialog at each call; the handler
 * holds shell and state by reference, so both must outlive the binding.
 */
#include "sections/anamnesis_command.h"

#include "app/command_registry.h"
#include "app/shell.h"
#include "sections/anamnesis_dialog.h"

namespace kovir {

void install_anamnesis(CommandRegistry& commands, Shell& shell, AnamnesisRunState& state)
{
    commands.bind(CommandId::Anamnesis, [&shell, &state] {
        AnamnesisDialog dialog(shell.context(), shell.complaint_entries(), state, shell.dialog_parent());
        dialog.exec();
    });
}

} // namespace kovir
