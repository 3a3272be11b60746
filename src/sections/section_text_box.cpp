/*
 * Sets up a plain-text box and translates line ends at its border: LF inside the widget, CR LF for
 * callers.
 */
#include "sections/section_text_box.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace kovir {

QPlainTextEdit* make_section_text_box(QWidget* parent, const char* object_name)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(object_name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

QString section_text_of(const QPlainTextEdit* box)
{
    QString text = box->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void append_to_section_text(QPlainTextEdit* box, const QString& text)
{
    if (text.isEmpty())
        return;
    QString widget_text = text;
    // Turns "a\r\nb" into "a\nb", so that each pair makes one line break.
    widget_text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertText(widget_text);
    cursor.endEditBlock();
    // The insertion used a separate cursor; the box must take it over, because
    // ensureCursorVisible() follows the box's own.
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

} // namespace kovir
