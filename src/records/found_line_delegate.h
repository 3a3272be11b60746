#pragma once

#include "textsearch/text_search.h"

#include <QStyledItemDelegate>

namespace kovir {

// Where a found protocol's item of list1 keeps its matching line and its rich form.
inline constexpr int kFoundLineRole = Qt::UserRole + 1;
inline constexpr int kFoundHtmlRole = Qt::UserRole + 2;

// A found protocol as rich text: its file name in bold over its matching line, the found words
// marked in both.
QString found_protocol_html(const FoundProtocol& found);

// Paints an item that has a rich form as that rich text; any other item as usual.
class FoundLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kovir
