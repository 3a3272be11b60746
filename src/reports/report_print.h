#pragma once

class QString;

namespace kovir {

class SettingsStore;
class WordOutput;
struct DepartmentReport;

// "Печать" of the report: a new run of the word output with the stored letterhead, the period as
// its title, then each table under its heading, a row a paragraph, and the notes under it.
void print_department_report(WordOutput& out, const SettingsStore& store, const DepartmentReport& report);

// The name of the printed file: "Отчёт отделения".
QString printed_report_kind();

} // namespace kovir
