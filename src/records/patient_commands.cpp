#include "records/patient_commands.h"

#include "app/current_case.h"
#include "app/main_window.h"
#include "help/about_box.h"
#include "records/doctor_dialog.h"
#include "records/patient_dialog.h"
#include "records/sick_leave_block.h"

#include <QFrame>

#include <memory>

namespace kovir {

namespace {

void finish_document(MainWindow& window)
{
    window.complaint_clicks() = 0;
    window.append_to_document(sick_leave_block(window.context().current));
}

} // namespace

void install_patient_commands(MainWindow& window)
{
    // The doctor dialog's count lasts as long as this window, across every opening of the dialog.
    auto doctor_count = std::make_shared<qint16>(0);
    window.set_command_handler(CommandId::Doctor, [&window, doctor_count] {
        AppContext& ctx = window.context();
        DoctorDialog dialog(ctx.store, ctx.current, *doctor_count, &window);
        dialog.exec();
    });
    window.set_command_handler(CommandId::Patient, [&window] { run_patient_command(window); });
    window.set_command_handler(CommandId::Finish, [&window] { finish_document(window); });
    window.set_command_handler(CommandId::About, [&window] {
        AboutBox box(window.context().program_dir, &window);
        box.exec();
    });
}

void run_patient_command(MainWindow& window)
{
    if (window.patient_guard_takes_over())
        return;
    if (window.phrase_panel_open())
        window.close_phrase_panel();
    window.frame1()->hide();
    window.frame3()->hide();
    AppContext& ctx = window.context();
    ctx.current.is_registered = false;
    {
        PatientDialog dialog(ctx.current, ctx.document, &window);
        dialog.exec();
    }
    window.complaint_clicks() = 0;
}

void open_patient_dialog_modeless(MainWindow& window)
{
    AppContext& ctx = window.context();
    // Owned by the main window and gone once closed; the window outlives it either way.
    auto* dialog = new PatientDialog(ctx.current, ctx.document, &window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->show();
}

} // namespace kovir
