#pragma once

#include <QString>

class QWidget;

namespace kovir {

// Every message of the program: an information box with a text and a title.
void show_message(QWidget* parent, const QString& text, const QString& title);

// Places a dialog in the middle of its screen.
void center_on_screen(QWidget* widget);

} // namespace kovir
