#pragma once

class QString;
class QTextDocument;

namespace kovir {

// Changes of the document made by the program, each one step of the doctor's undo history that
// typing by hand never merges into. Texts in the widget's own line ends (LF).
void append_as_one_step(QTextDocument* document, const QString& text);
void replace_as_one_step(QTextDocument* document, const QString& text);

} // namespace kovir
