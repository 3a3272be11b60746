#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QTextBlock;
class QTextDocument;

namespace kovir {

// The column of text the printed pages show stretch by stretch, on Qt's text layout: laid out in
// points, as wide as the printed page's text area. Every function here works on the column of the
// calling thread; a column and the fonts it uses stay in the thread that laid it out.

// The face and size the printed text starts with.
QFont printed_text_font();

// A device of 72 dots per inch: the column's layout unit is the point.
QImage point_device();

// Lays text out as the printed column on device, which must outlive the layout; cheapest on an
// empty document, which then lays out what is typed into it once.
void set_up_column(QTextDocument& text, QPaintDevice& device);

// Keeps the shaped glyphs of a paragraph's lines for painting, instead of shaping every line again.
void keep_glyphs(const QTextBlock& block);

// A line of the column: where it lies and which paragraph it belongs to.
struct ColumnLine {
    double top = 0;
    double bottom = 0;
    int block = 0;
    bool starts_block = false;
};

// The lines of the first paragraphs of the laid-out text, up to paragraph end.
std::vector<ColumnLine> column_lines(const QTextDocument& text, int end);

// A page: the stretch of the column it shows and the lines in it, [first_line, end_line).
struct ColumnPage {
    QRectF stretch;
    std::size_t first_line = 0;
    std::size_t end_line = 0;
};

// The pages cut from the column's lines, kept_with_next telling for each paragraph whether it goes
// over to the next page with the paragraph after it.
std::vector<ColumnPage> cut_into_pages(const std::vector<ColumnLine>& lines, const std::vector<bool>& kept_with_next);

// What a page shows besides its stretch of the column; an empty text is not shown.
struct PageFurniture {
    QString header; // in the top margin, on the right
    QString number; // in the bottom margin, in the middle
};

// Paints one page with the painter, its sheet dots_per_inch fine: stretch (in the laid-out text's
// own points) and the furniture.
void paint_column_page(QPainter& painter, const QTextDocument& text, QPaintDevice& device, const QRectF& stretch,
                       const PageFurniture& furniture, double dots_per_inch);

// Paints the stretches of the laid-out text, each with its furniture, as the pages of target: A4 in
// portrait, the whole sheet. False when target could not be painted on.
bool paint_column_pages(QPagedPaintDevice& target, const QTextDocument& text, QPaintDevice& device,
                        const std::vector<QRectF>& stretches, const std::vector<PageFurniture>& furniture);

// The same pages as a PDF file with its fonts embedded; empty when it could not be made.
QByteArray column_pdf(const QTextDocument& text, QPaintDevice& device, const std::vector<QRectF>& stretches,
                      const std::vector<PageFurniture>& furniture, const QString& title, const QString& creator);

} // namespace kovir
