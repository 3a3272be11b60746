#pragma once

#include "wordout/page_model.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace kovir {

// The printed copy on Qt's text layout: one column of text laid out in points, cut into A4 pages
// here rather than by Qt, so that a paragraph kept with the next one moves to the next page with
// it, and the pages carry their numbers and the running header.
class PagedDocument {
public:
    PagedDocument(std::unique_ptr<QTextDocument> text, QString running_header, bool numbered);
    ~PagedDocument();
    PagedDocument(const PagedDocument&) = delete;
    PagedDocument& operator=(const PagedDocument&) = delete;

    int page_count() const { return int(pages_.size()); }
    // The stretch of the column each page shows, in points from the column's top.
    const std::vector<QRectF>& pages() const { return pages_; }

    // Paints every page onto the device, A4 in portrait, the whole sheet; false when the device
    // could not be painted on.
    bool paint(QPagedPaintDevice& device) const;
    // Paints one page with the painter, its sheet dots_per_inch fine.
    void paint_page(QPainter& painter, int page, double dots_per_inch) const;

    // What was typed, read back from the text layout: the paragraphs, runs and pictures.
    PageModel model() const;

    const QTextDocument& text() const { return *text_; }

private:
    void lay_out_pages();

    QImage layout_device_; // 72 dots per inch: the layout's unit is the point
    std::unique_ptr<QTextDocument> text_;
    QString running_header_;
    bool numbered_ = false;
    std::vector<QRectF> pages_;
};

} // namespace kovir
