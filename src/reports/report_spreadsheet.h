#pragma once

#include "reports/report_table.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kovir {

// The tables as a workbook: one sheet per table, its header row bold, the columns as wide as their
// texts, figures as numbers. Replaces the file whole or not at all and keeps it the user's own.
// False with a message in Russian in *error.
bool write_report_xlsx(const QString& path, const std::vector<ReportTable>& tables, QString* error);

// The tables one after another for spreadsheet programs set to Russian: ";" between cells, a comma
// in decimals, Windows-1251, CR LF; each table under its title, a blank line between tables.
QByteArray report_csv(const std::vector<ReportTable>& tables);
bool write_report_csv(const QString& path, const std::vector<ReportTable>& tables, QString* error);

} // namespace kovir

// The module's one entry, looked up by name; declared here so that the module's definition and the
// lookup's type are checked against each other. The program and the module are built together, so
// the C++ types may cross.
extern "C" __attribute__((visibility("default"))) void
kovir_write_workbook(const QString& file, const std::vector<kovir::ReportTable>& tables, QString& failure);
