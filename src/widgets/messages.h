#pragma once

#include <QString>

class QWidget;

namespace kovir {

// Every message of the program: an information box with a text and a title, as wide as the title needs.
void show_message(QWidget* parent, const QString& text, const QString& title);

// A question with "Да" and "Нет"; Esc answers "Нет", and so does Enter unless yes_by_default (where
// "Да" is the answer that loses nothing). True for "Да".
bool ask_yes_no(QWidget* parent, const QString& object_name, const QString& text, const QString& title,
                bool yes_by_default = false);

// Places a dialog in the middle of its screen.
void center_on_screen(QWidget* widget);

} // namespace kovir
