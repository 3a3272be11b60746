/*
 * Converts line ends at the border of a plain text widget and edits its document through cursors.
 * Text going in has CR LF turned into LF, and text() turns every LF back, so "a\r\nb" survives the
 * round trip.
 */
#include "widgets/composition_box.h"

#include <QScrollBar>
#include <QTextCursor>

namespace kovir {

namespace {

QString to_widget_text(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace

CompositionBox::CompositionBox(const char* object_name, QWidget* parent) : PlainTextBox(parent)
{
    setObjectName(QLatin1String(object_name));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

QString CompositionBox::text() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void CompositionBox::set_text(const QString& text)
{
    setPlainText(to_widget_text(text));
}

void CompositionBox::append_text(const QString& text)
{
    if (text.isEmpty())
        return;
    // A cursor of its own leaves the doctor's cursor and selection out of the edit.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertText(to_widget_text(text));
    cursor.endEditBlock();
    // The doctor sees what the pick wrote.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CompositionBox::clear_text()
{
    // Removing through a cursor keeps the undo history, which setPlainText would drop.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

} // namespace kovir
