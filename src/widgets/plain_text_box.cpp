/*
 * Adapts a plain text editor at two points, pasted data and key presses, and hands whatever it
 * does not treat itself to QPlainTextEdit.
 */
#include "widgets/plain_text_box.h"

#include <QKeyEvent>
#include <QMimeData>

namespace kovir {

PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent) { }

void PlainTextBox::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    if (!text.contains(QLatin1Char('\v')) && !text.contains(QLatin1Char('\f'))) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    text.replace(QLatin1Char('\v'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\f'), QLatin1Char('\n'));
    // The source is const, so the changed text travels in a local object that carries plain text
    // and no other format.
    QMimeData plain;
    plain.setText(text);
    QPlainTextEdit::insertFromMimeData(&plain);
}

void PlainTextBox::keyPressEvent(QKeyEvent* event)
{
    // The match is exact: Ctrl+Shift+Y, or Ctrl+Y in a read-only box, goes to the base class.
    if (event->key() == Qt::Key_Y && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier
        && !isReadOnly()) {
        redo();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace kovir
