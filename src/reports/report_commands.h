#pragma once

#include "reports/department_report_dialog.h"

namespace kovir {

class CommandRegistry;
class Shell;

// Binds "Отчёт отделения…" of the menu "Поиск".
void install_report_commands(CommandRegistry& commands, Shell& shell, DepartmentReportDialog::DirectorySource directory);

// "Отчёт отделения…": the report dialog, modal over the main window.
void open_department_report(Shell& shell, const DepartmentReportDialog::DirectorySource& directory,
                            const WordOutputFactory& word_output);

} // namespace kovir
