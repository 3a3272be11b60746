#pragma once

namespace kovir {

class MainWindow;

// Shows the complaint list in the phrase panel, opening the panel when it is closed.
void show_complaint_list(MainWindow& window);

// The seven commands that start a section from a panel instead of a dialog, menu and toolbar alike.
void install_list_sections(MainWindow& window);

} // namespace kovir
