#pragma once

#include "reports/department_report_dialog.h"

namespace kovir {

class CommandRegistry;
class Shell;

namespace icd10 {
class Catalog;
}

// Binds "Отчёт отделения…" of the menu "Поиск"; the report takes its ICD-10 directory from the catalog.
void install_report_commands(CommandRegistry& commands, Shell& shell, icd10::Catalog& catalog);

// "Отчёт отделения…": the report dialog, modal over the main window.
void open_department_report(Shell& shell, const DepartmentReportDialog::DirectorySource& directory);

} // namespace kovir
