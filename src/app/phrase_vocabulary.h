#pragma once

#include <QStringList>

namespace kovir {

// The fixed items of the main window's lists, written exactly as the doctor sees them.
const QStringList& builtin_complaints();   // List1, before the stored complaints
const QStringList& section_starters();     // List3
const QStringList& builtin_examinations(); // List20, before the stored examinations
const QStringList& discharge_outcomes();   // the shared list's first items after "Выписан"

} // namespace kovir
