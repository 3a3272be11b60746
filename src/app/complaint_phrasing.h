#pragma once

#include <QString>

namespace kovir {

// What one pick of the complaint list writes. clicks is the count of complaint picks
// including this one; the first pick after a reset carries the lead-in.
QString complaint_phrase(const QString& item, bool is_epicrisis, int clicks);

// The lead-in of the first complaint of an epicrisis, at the start of its line.
inline const QString kComplaintsLeadIn = QStringLiteral("Поступил(а)с жалобами на ");

} // namespace kovir
