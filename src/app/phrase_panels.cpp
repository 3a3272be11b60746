#include "app/phrase_panels.h"

#include "app/main_window.h"

namespace kovir {

void install_phrase_panels(MainWindow& window)
{
    (void)window;
}

} // namespace kovir
