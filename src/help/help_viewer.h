#pragma once

#include <QString>

class QWidget;

namespace kovir {

// The F1 help: the program's own HTML page beside it, shown in a help window.
// A missing file is reported in a message. Returns true when the page was shown.
bool open_help_file(QWidget* parent, const QString& path);

} // namespace kovir
