#pragma once

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace kovir {

// A multi-line box with a vertical scroll bar in which a section dialog gathers its text.
// The box keeps line breaks its own way; these functions speak CR LF like the document.
QPlainTextEdit* make_section_text_box(QWidget* parent, const char* object_name);
QString section_text_of(const QPlainTextEdit* box);
// Appends at the end, as one undo step, and scrolls the end into view.
void append_to_section_text(QPlainTextEdit* box, const QString& text);

} // namespace kovir
