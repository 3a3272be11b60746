#pragma once

#include <QString>

class QWidget;

namespace kovir {

// Every message of the program: an information box with a text and a title.
void show_message(QWidget* parent, const QString& text, const QString& title);

// A question with "Да" and "Нет" (buttons "yes" and "no"); Esc answers "Нет". True for "Да".
bool ask_yes_no(QWidget* parent, const QString& text, const QString& title, const QString& object_name,
                bool yes_by_default);

// Places a dialog in the middle of its screen.
void center_on_screen(QWidget* widget);

} // namespace kovir
