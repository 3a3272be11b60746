#pragma once

namespace kovir {

class MainWindow;

// The actions of the main window's lists and "+" labels, and the list-based section commands.
void install_phrase_panels(MainWindow& window);

} // namespace kovir
