#pragma once

#include <QString>

#include <functional>

class QListWidget;

namespace kovir {

// Runs action on the text of the item the user selects in list, by a click or by moving the
// selection with the keyboard, once per selection. A click on the item that is already selected
// runs it again; a double-click counts as one click. Nothing runs while no item is selected
// or the selected text is empty.
void on_item_picked(QListWidget* list, std::function<void(const QString&)> action);

// Runs action on the text of the item the user clicks, or highlights and then presses Enter or
// Space on. Moving the highlight with the arrow keys runs nothing.
void on_item_chosen(QListWidget* list, std::function<void(const QString&)> action);

} // namespace kovir
