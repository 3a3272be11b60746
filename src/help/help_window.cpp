#include "help/help_window.h"

#include "app/current_case.h"

namespace kovir {

void open_help_window(QWidget* parent, CurrentCase& current)
{
    (void)parent;
    current.clear_help_topics();
}

} // namespace kovir
