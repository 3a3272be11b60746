#pragma once

#include <QStringList>

namespace kovir {

// The fixed items of the main window's lists, written exactly as the doctor sees them.
const QStringList& builtin_complaints(); // List1, before the stored complaints
const QStringList& section_starters(); // List3
const QStringList& builtin_examinations(); // List20, before the stored examinations
const QStringList& discharge_outcomes(); // the shared list's first items after "Выписан"

// The headings the list-based sections write at the start of a line.
inline const QString kPrescriptionsHeading = QStringLiteral("Назначения: ");
inline const QString kDischargedHeading = QStringLiteral("Выписан ");
inline const QString kRecommendationsHeading = QStringLiteral("Рекомендации: ");
inline const QString kConclusionHeading = QStringLiteral("Заключение: ");
inline const QString kAtDischargeHeading = QStringLiteral("При выписке: ");
QStringList list_section_openings();

} // namespace kovir
