#pragma once

#include <QString>

namespace kovir {

struct CurrentCase;

// The closing block of the document: CR LF, then the sick-leave certificate on one line,
// each piece only when its value is set. With no certificate number, only the CR LF.
QString sick_leave_block(const CurrentCase& current);

// How the certificate's line starts.
inline const QString kSickLeaveLead = QStringLiteral("Б/л  № ");

} // namespace kovir
