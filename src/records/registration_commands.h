#pragma once

namespace kovir {

class MainWindow;

// Registration, the registration guards and the archive search.
void install_registration_commands(MainWindow& window);

} // namespace kovir
