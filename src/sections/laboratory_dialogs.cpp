/*
 * Ties each examination name to the dialog that takes its result: three exact names open a fixed
 * sheet, and the catch-all route hands the name it receives to a free-text dialog.
 */
#include "sections/laboratory_dialogs.h"

#include "app/app_context.h"
#include "app/examination_routes.h"
#include "app/shell.h"
#include "sections/examination_result_dialog.h"
#include "sections/lab_form_dialog.h"
#include "sections/laboratory_forms.h"

namespace kovir {

namespace {

void open_sheet(Shell& shell, const LabForm& form)
{
    LabFormDialog dialog(form, shell.context().document, shell.dialog_parent());
    dialog.exec();
}

} // namespace

void install_laboratory_dialogs(CommandRegistry& commands, Shell& shell)
{
    (void)commands; // reached from List20 only, no command of their own
    ExaminationRoutes& routes = shell.examination_routes();
    // Each handler keeps this bare pointer, so the shell must live as long as the routes can be
    // called. The document and parent are looked up when a dialog opens, not here.
    Shell* s = &shell;
    routes.route(QStringLiteral("Общий ан.крови"), [s](const QString&) { open_sheet(*s, blood_count_form()); });
    routes.route(QStringLiteral("Биохимия крови"), [s](const QString&) { open_sheet(*s, biochemistry_form()); });
    routes.route(QStringLiteral("Общий ан.мочи"), [s](const QString&) { open_sheet(*s, urinalysis_form()); });
    routes.route_others([s](const QString& examination) {
        ExaminationResultDialog dialog(examination, s->context().document, s->dialog_parent());
        dialog.exec();
    });
}

} // namespace kovir
