#pragma once

class QString;

namespace kovir {

class SettingsStore;
class WordOutput;
struct DepartmentReport;

// "Печать" of the report: a new run of the word output with the stored letterhead, the period as
// its title, then each table under its heading, a row a paragraph, and the notes under it; the
// pages numbered, and from the second on headed with the report's title.
void print_department_report(WordOutput& out, const SettingsStore& store, const DepartmentReport& report);

// What the report is called, as a print job and a file: "Отчёт отделения 01.01.2026-31.12.2026".
QString printed_report_title(const DepartmentReport& report);

} // namespace kovir
