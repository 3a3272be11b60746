#pragma once

class QWidget;

namespace kovir {

struct CurrentCase;

// The help window of the "Справка" buttons: the caller sets its help-topic flag first.
// Modal; every help-topic flag is cleared when it closes.
void open_help_window(QWidget* parent, CurrentCase& current);

} // namespace kovir
