#pragma once

#include <QString>

class QWidget;

namespace kovir {

// Every message of the program: an information box with a text and a title, as wide as the title needs.
void show_message(QWidget* parent, const QString& text, const QString& title);

// A question with "Да" and "Нет" (Esc and Enter answer "Нет"); true for "Да".
bool ask_yes_no(QWidget* parent, const QString& object_name, const QString& text, const QString& title);

// Places a dialog in the middle of its screen.
void center_on_screen(QWidget* widget);

} // namespace kovir
