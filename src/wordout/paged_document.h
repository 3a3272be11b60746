#pragma once

#include "wordout/page_model.h"
#include "wordout/printed_column.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace kovir {

class ColumnPart;

// How much text one thread lays out and paints, at the least, where a long document is parted.
inline constexpr int kPartCharacters = 32 * 1024;

// The printed copy on Qt's text layout: one column of text laid out in points, cut into A4 pages
// here rather than by Qt, so that a paragraph kept with the next one moves to the next page with
// it, and the pages carry their numbers and the running header.
//
// A long column is laid out in parts at once, each in a thread of its own (no more parts than the
// machine runs threads, none shorter than part_characters), and its PDF is painted by the same
// threads, part by part, and joined. The pages are the same: a paragraph's lines depend on the
// paragraph alone and the paragraphs follow each other without margins, at positions the layout
// keeps in fixed point, so each part's paragraphs lie exactly where they lie in the whole column,
// moved up by the part's top. The whole column is laid out only where it is painted here, in this
// thread: for the preview and the printer.
class PagedDocument {
public:
    PagedDocument(std::unique_ptr<QTextDocument> text, QString running_header, bool numbered,
                  int part_characters = kPartCharacters);
    ~PagedDocument();
    PagedDocument(const PagedDocument&) = delete;
    PagedDocument& operator=(const PagedDocument&) = delete;

    int page_count() const { return int(pages_.size()); }
    // The stretch of the column each page shows, in points from the column's top.
    const std::vector<QRectF>& pages() const { return pages_; }
    // The threads the column was laid out in, 1 when it was laid out whole here.
    int part_count() const { return std::max(1, int(parts_.size())); }

    // Paints every page onto the device, A4 in portrait, the whole sheet; false when the device
    // could not be painted on.
    bool paint(QPagedPaintDevice& device) const;
    // Paints one page with the painter, its sheet dots_per_inch fine.
    void paint_page(QPainter& painter, int page, double dots_per_inch) const;

    // The pages as a PDF file, A4, the fonts embedded; empty when it could not be made.
    QByteArray pdf(const QString& title, const QString& creator) const;

    // What was typed, read back from the text layout: the paragraphs, runs and pictures.
    PageModel model() const;

private:
    std::vector<ColumnLine> lay_out_in_parts(const std::vector<int>& part_starts);
    void lay_out_whole() const;
    // What the pages [first, end) show besides their stretches.
    std::vector<PageFurniture> furniture(int first, int end) const;

    mutable QImage layout_device_; // 72 dots per inch: the layout's unit is the point
    std::unique_ptr<QTextDocument> text_;
    mutable bool laid_out_ = false; // the whole column, here
    QString running_header_;
    bool numbered_ = false;
    std::vector<QRectF> pages_;
    // The parts the column was laid out in, none when it was laid out whole here; for each part its
    // top in the column and the pages that start in it, [first, end).
    std::vector<std::unique_ptr<ColumnPart>> parts_;
    std::vector<double> part_tops_;
    std::vector<std::pair<int, int>> part_pages_;
};

} // namespace kovir
