#pragma once

#include <QString>
#include <QStringList>

namespace kovir {

struct CurrentCase;

// The opening lines of an epicrisis, CR LF between lines, none before the first:
// the patient line, then the ICD code, the diagnosis, the concomitant diagnosis and the
// complications, the optional ones only when they are not empty.
QString epicrisis_header(const CurrentCase& current);

// What the examination note starts with; it replaces the whole document.
QString examination_opening();

// The labels that open the header's lines and the examination note, for the printed copy.
QStringList epicrisis_header_openings();

} // namespace kovir
