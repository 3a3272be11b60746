/*
 * Turns a found protocol into HTML with its matches highlighted, and draws list items from that
 * HTML. The HTML is expected under an item role; the delegate reads it back both to measure and to
 * paint, through one shared layout helper so that the two agree. Items without it go to the base
 * delegate.
 */
#include "records/found_line_delegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace kovir {

namespace {

// Walks the marks from left to right, with "at" as the end of what is already written. Clamping to
// "at" keeps overlapping marks from repeating text: in "abcdef" the marks (1, 2) and (2, 3) give
// "a", marked "bc", marked "de", then "f". Marks are expected in ascending order; one lying wholly
// before "at" yields an empty span.
QString marked(const QString& text, const QList<TextMark>& marks)
{
    QString html;
    int at = 0;
    for (const TextMark& m : marks) {
        const int start = std::clamp(m.start, at, int(text.size()));
        const int end = std::clamp(m.start + m.length, start, int(text.size()));
        // Escaping comes after cutting, because the marks count characters of the raw text and
        // "&lt;" would shift them.
        html += text.mid(at, start - at).toHtmlEscaped();
        html += QStringLiteral("<span style=\"background-color:#ffd54f; font-weight:600\">")
            + text.mid(start, end - start).toHtmlEscaped() + QStringLiteral("</span>");
        at = end;
    }
    return html + text.mid(at).toHtmlEscaped();
}

void lay_out(QTextDocument& document, const QStyleOptionViewItem& option, const QString& html)
{
    document.setDefaultFont(option.font);
    document.setDocumentMargin(3);
    document.setHtml(html);
}

} // namespace

QString found_protocol_html(const FoundProtocol& found)
{
    // Spaces kept as the protocol has them ("Кл. диагноз:  …" has two).
    QString html = QStringLiteral("<div style=\"white-space:pre\"><b>") + marked(found.file_name, found.name_marks)
        + QStringLiteral("</b>");
    if (!found.line.isEmpty())
        html += QStringLiteral("<br>") + marked(found.line, found.line_marks);
    return html + QStringLiteral("</div>");
}

void FoundLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString html = index.data(kFoundHtmlRole).toString();
    if (html.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // With the text cleared, the style draws the item's background and selection but not the plain
    // text under the rich one.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    QTextDocument document;
    lay_out(document, opt, html);
    QAbstractTextDocumentLayout::PaintContext context;
    const bool selected = opt.state & QStyle::State_Selected;
    context.palette.setColor(QPalette::Text, opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->save();
    // The document draws from its own origin, so the painter is moved to the item's corner and the
    // clip moved back by as much: an item at (100, 40) clips from (0, 0). restore() undoes both
    // for the next item.
    painter->translate(opt.rect.topLeft());
    painter->setClipRect(opt.rect.translated(-opt.rect.topLeft()));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize FoundLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString html = index.data(kFoundHtmlRole).toString();
    if (html.isEmpty())
        return QStyledItemDelegate::sizeHint(option, index);
    QTextDocument document;
    lay_out(document, option, html);
    // The lines do not wrap, so the ideal width is that of the longest one; 210.7 becomes 214.
    return QSize(int(document.idealWidth()) + 4, int(document.size().height()));
}

} // namespace kovir
