#include "records/registration_commands.h"

#include "app/main_window.h"

namespace kovir {

void install_registration_commands(MainWindow& window)
{
    (void)window;
}

} // namespace kovir
