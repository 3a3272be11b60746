#include "app/document_steps.h"

#include <QAbstractUndoItem>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kovir {

namespace {

// Closes an edit block: the text widget merges a typed character into an insertion just before
// it, which would make one Ctrl+Z take back the doctor's typing and the program's text at once.
class StepEnd : public QAbstractUndoItem {
public:
    void undo() override { }
    void redo() override { }
};

void finish_step(QTextDocument* document, QTextCursor& cursor)
{
    document->appendUndoItem(new StepEnd);
    cursor.endEditBlock();
}

} // namespace

void append_as_one_step(QTextDocument* document, const QString& text)
{
    // Inserting at the end gives the same text as old + new and costs the same at any size.
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertText(text);
    finish_step(document, cursor);
}

void replace_as_one_step(QTextDocument* document, const QString& text)
{
    // Unlike setPlainText, replacing through a cursor keeps the old text one undo step away.
    if (document->isEmpty() && text.isEmpty())
        return;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    finish_step(document, cursor);
}

void replace_pieces_as_one_step(QTextDocument* document, std::vector<DocumentReplacement> pieces)
{
    if (pieces.empty())
        return;
    // From the last to the first, so the positions of those still to come stay as they were.
    std::sort(pieces.begin(), pieces.end(),
              [](const DocumentReplacement& a, const DocumentReplacement& b) { return a.from > b.from; });
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const DocumentReplacement& piece : pieces) {
        cursor.setPosition(piece.from);
        cursor.setPosition(piece.to, QTextCursor::KeepAnchor);
        cursor.insertText(piece.text);
    }
    finish_step(document, cursor);
}

} // namespace kovir
