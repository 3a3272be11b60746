#pragma once

class QString;
class QTextDocument;

namespace kovir {

// Appends text (widget line ends) as one step, tidied by the typography rules together with the
// line it continues, so the seam is mended too ("зуд; " and " сыпь; " meet as "зуд; сыпь; "). The
// line still being written keeps its comma at the end: the next pick may continue it.
void append_tidied_as_one_step(QTextDocument* document, const QString& text);

} // namespace kovir
