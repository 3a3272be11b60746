#pragma once

#include <QString>

#include <vector>

class QTextDocument;

namespace kovir {

// A piece of the document, [from, to) in the widget's positions, and the text to put in its place.
struct DocumentReplacement {
    int from = 0;
    int to = 0;
    QString text;
};

// Changes of the document made by the program, each one step of the doctor's undo history that
// typing by hand never merges into. Texts in the widget's own line ends (LF).
void append_as_one_step(QTextDocument* document, const QString& text);
void replace_as_one_step(QTextDocument* document, const QString& text);
// Pieces that do not overlap, replaced together as one step.
void replace_pieces_as_one_step(QTextDocument* document, std::vector<DocumentReplacement> pieces);

} // namespace kovir
