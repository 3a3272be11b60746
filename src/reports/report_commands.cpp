#include "reports/report_commands.h"

#include "app/command_registry.h"
#include "app/shell.h"
#include "icd10/catalog.h"

namespace kovir {

void install_report_commands(CommandRegistry& commands, Shell& shell, icd10::Catalog& catalog)
{
    // Asked on the report's worker thread, which may wait there for the directory's first build.
    DepartmentReportDialog::DirectorySource directory = [&catalog] { return catalog.load().result().directory; };
    commands.bind(CommandId::DepartmentReport, [&shell, directory] { open_department_report(shell, directory); });
}

void open_department_report(Shell& shell, const DepartmentReportDialog::DirectorySource& directory)
{
    DepartmentReportDialog dialog(shell.context(), directory, shell.dialog_parent());
    dialog.exec();
}

} // namespace kovir
