#pragma once

namespace kovir {

class MainWindow;

// Registration, the registration guards and the archive search.
void install_registration_commands(MainWindow& window);

// "Регистрация" of the menu and "registr" of the toolbar alike: a failed write is reported and
// the patient stays entered, never followed by the success message.
void run_registration_command(MainWindow& window);
// "Поиск" of the menu and "sorch" of the toolbar.
void open_archive_search(MainWindow& window);

} // namespace kovir
