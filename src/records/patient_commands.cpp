#include "records/patient_commands.h"

#include "app/command_registry.h"
#include "app/current_case.h"
#include "app/shell.h"
#include "records/doctor_dialog.h"
#include "records/patient_dialog.h"
#include "records/registration_commands.h"
#include "records/sick_leave_block.h"

namespace kovir {

namespace {

void finish_document(Shell& shell)
{
    shell.complaint_clicks() = 0;
    shell.context().document.append_to_document(sick_leave_block(shell.context().current));
}

} // namespace

void install_patient_commands(CommandRegistry& commands, Shell& shell, qint16& doctor_count)
{
    commands.bind(CommandId::Doctor, [&shell, &doctor_count] {
        AppContext& ctx = shell.context();
        DoctorDialog dialog(ctx.store, ctx.current, doctor_count, shell.dialog_parent());
        dialog.exec();
    });
    commands.bind(CommandId::Patient, [&shell] { run_patient_command(shell); });
    commands.bind(CommandId::Finish, [&shell] { finish_document(shell); });
}

void run_patient_command(Shell& shell)
{
    if (patient_guard_takes_over(shell))
        return;
    shell.close_quick_panels();
    AppContext& ctx = shell.context();
    ctx.current.is_registered = false;
    ctx.current.papule_text.clear(); // one patient's papules are not the next one's
    {
        PatientDialog dialog(ctx.current, ctx.document, shell.icd10_catalog(), shell.dialog_parent());
        dialog.exec();
    }
    shell.complaint_clicks() = 0;
}

void open_patient_dialog_modeless(Shell& shell)
{
    AppContext& ctx = shell.context();
    ctx.current.papule_text.clear();
    // Owned by the main window and gone once closed; the window outlives it either way.
    auto* dialog = new PatientDialog(ctx.current, ctx.document, shell.icd10_catalog(), shell.dialog_parent());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    // The next patient's first complaint gets its lead-in, as after the patient command.
    QObject::connect(dialog, &QDialog::finished, dialog, [&shell] { shell.complaint_clicks() = 0; });
    dialog->show();
}

} // namespace kovir
