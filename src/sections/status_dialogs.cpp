/*
 * Binds the two status commands to handlers that each build a dialog on the current case and run
 * it modally.
 */
#include "sections/status_dialogs.h"

#include "app/command_registry.h"
#include "app/shell.h"
#include "sections/objective_status_dialog.h"
#include "sections/status_localis_dialog.h"

namespace kovir {

// Neither dialog keeps anything for the run beyond the case record.
void install_status_dialogs(CommandRegistry& commands, Shell& shell)
{
    commands.bind(CommandId::Objective, [&shell] {
        // The context is fetched at each run, not at binding. The handler keeps a reference to
        // shell, which must outlive the binding.
        AppContext& ctx = shell.context();
        ObjectiveStatusDialog dialog(ctx.document, ctx.current, shell.dialog_parent());
        dialog.exec();
    });
    commands.bind(CommandId::StatusLocalis, [&shell] {
        AppContext& ctx = shell.context();
        StatusLocalisDialog dialog(ctx.document, ctx.current, shell.dialog_parent());
        dialog.exec();
    });
}

} // namespace kovir
