/*
 * Lays a text out as one long column, cuts it into pages between lines and paints them.
 * set_up_column has to run first, because the line list and the painting read positions from the
 * finished layout. column_lines lists the lines, cut_into_pages groups them, and the resulting
 * stretches of the column tell the painting which lines belong to a page. Lengths are in points
 * throughout; the painter's scale alone turns them into the target's dots.
 */
#include "wordout/printed_column.h"

#include "wordout/printed_page.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace kovir {

namespace {

// Twenty twips make a point: 1440 twips are 72 points, one inch.
constexpr double kPointsPerTwip = 1.0 / 20.0;

double points(int twips)
{
    return twips * kPointsPerTwip;
}

double column_width()
{
    using namespace printed_page;
    return points(kWidth - kLeft - kRight);
}

double column_height()
{
    using namespace printed_page;
    return points(kHeight - kTop - kBottom);
}

// The paragraph of the laid-out text that holds the point y of the column: the last one starting
// above it.
QTextBlock block_at(const QTextDocument& text, double y)
{
    int first = 0;
    int last = text.blockCount() - 1;
    while (first < last) {
        // Rounded up so that the search ends: with first 3 and last 4 the middle is 4, while
        // rounding down would give 3 again and again. It relies on paragraphs lying in rising
        // order of y; a point above them all yields the first.
        const int middle = (first + last + 1) / 2;
        if (text.findBlockByNumber(middle).layout()->position().y() <= y)
            first = middle;
        else
            last = middle - 1;
    }
    return text.findBlockByNumber(first);
}

} // namespace

QFont printed_text_font()
{
    // PagedWordOutput::start sets the same family, size and strategy on its character format, so
    // the default font and the typed text agree; a change here is needed there too.
    QFont face(QString::fromLatin1(printed_page::kFontFamily));
    face.setPointSizeF(12);
    face.setStyleStrategy(QFont::PreferNoShaping);
    return face;
}

QImage point_device()
{
    // Only the resolution counts, so one pixel is enough. 72 / 0.0254 rounds to 2835 dots per
    // metre, 72 to the inch, which makes one layout unit a point.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(72 / 0.0254));
    device.setDotsPerMeterY(qRound(72 / 0.0254));
    return device;
}

void set_up_column(QTextDocument& text, QPaintDevice& device)
{
    // Each of these lays the text out again once it has a layout: the margin and the metrics go
    // first, the device with the layout it makes, the width that lays it all out last.
    text.setDocumentMargin(0);
    // Widths come from the font's own design rather than being rounded to the coarse 72 dots per
    // inch, so the line breaks suit a finer printer as well.
    text.setUseDesignMetrics(true);
    text.documentLayout()->setPaintDevice(&device);
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        keep_glyphs(block);
    text.setTextWidth(column_width());
}

void keep_glyphs(const QTextBlock& block)
{
    // Without the cache a QTextLayout drops most of its layout data once laid out and has to work
    // it out again to draw. Keeping it costs memory and speeds up the painting.
    block.layout()->setCacheEnabled(true);
}

std::vector<ColumnLine> column_lines(const QTextDocument& text, int end)
{
    std::vector<ColumnLine> lines;
    lines.reserve(std::size_t(end) * 2);
    QTextBlock block = text.begin();
    for (int number = 0; number < end && block.isValid(); ++number, block = block.next()) {
        const QTextLayout* layout = block.layout();
        // Lines are placed relative to their paragraph: with the paragraph at 100, a line at 14
        // that is 14 high runs from 114 to 128 in the column.
        const double y = layout->position().y();
        for (int n = 0; n < layout->lineCount(); ++n) {
            const QTextLine line = layout->lineAt(n);
            lines.push_back({y + line.y(), y + line.y() + line.height(), number, n == 0});
        }
    }
    return lines;
}

std::vector<ColumnPage> cut_into_pages(const std::vector<ColumnLine>& lines, const std::vector<bool>& kept_with_next)
{
    std::vector<ColumnPage> pages;
    // An empty text still gives one blank page of full height.
    if (lines.empty()) {
        pages.push_back({QRectF(0, 0, column_width(), column_height()), 0, 0});
        return pages;
    }
    std::vector<std::size_t> first_line_of_block(kept_with_next.size(), 0);
    for (std::size_t k = lines.size(); k-- > 0;)
        first_line_of_block[std::size_t(lines[k].block)] = k;
    // The slack keeps a line that fits exactly from being pushed over by floating-point rounding.
    const double height = column_height() + 0.01;
    std::size_t start = 0;
    auto close_page = [&](std::size_t end) {
        const double top = lines[start].top;
        // A page reaches down to the top of the next page's first line, so the stretches meet
        // without a gap.
        const double bottom = end < lines.size() ? lines[end].top : lines.back().bottom;
        pages.push_back({QRectF(0, top, column_width(), bottom - top), start, end});
        start = end;
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // The first line of a page is accepted whatever its height. A line taller than the page
        // thus gets a page to itself, and the loop still moves on.
        if (k == start || lines[k].bottom - lines[start].top <= height)
            continue;
        // A paragraph kept with the next one goes over to the next page with it, unless it already
        // starts this page.
        std::size_t end = k;
        while (end > start && lines[end].starts_block && kept_with_next[std::size_t(lines[end - 1].block)]) {
            const std::size_t first = first_line_of_block[std::size_t(lines[end - 1].block)];
            // Going back this far would leave the current page empty. Stopping keeps end above
            // start, so every page closed has at least one line.
            if (first <= start)
                break;
            end = first;
        }
        close_page(end);
        // The lines carried over are measured again, now from the top of the new page.
        k = end;
    }
    close_page(lines.size());
    return pages;
}

void paint_column_page(QPainter& painter, const QTextDocument& text, QPaintDevice& device, const QRectF& stretch,
                       const PageFurniture& furniture, double dots_per_inch)
{
    using namespace printed_page;
    painter.save();
    painter.scale(dots_per_inch / 72, dots_per_inch / 72);

    // The furniture: one line of 10-point type, the header in the top margin, the number in the bottom one.
    QFont small(QString::fromLatin1(kFontFamily));
    small.setPointSizeF(10);
    auto furniture_line = [&](const QString& line_text, double top, Qt::Alignment alignment) {
        QTextLayout line_layout(line_text, QFont(small, &device), &device);
        line_layout.beginLayout();
        QTextLine line = line_layout.createLine();
        line.setLineWidth(column_width());
        line_layout.endLayout();
        // The line is laid out from the left and shifted by hand: 280 points to spare move it by
        // 280 when right-aligned and by 140 when centred.
        const double spare = column_width() - line.naturalTextWidth();
        const double x = points(kLeft)
            + (alignment == Qt::AlignRight         ? spare
                   : alignment == Qt::AlignHCenter ? spare / 2
                                                   : 0);
        painter.setPen(Qt::black);
        line_layout.draw(&painter, QPointF(x, top));
    };
    if (!furniture.header.isEmpty())
        furniture_line(furniture.header, points(kHeader), Qt::AlignRight);
    if (!furniture.number.isEmpty()) {
        // draw takes the top of a line, while the footer distance is measured to its bottom; the
        // probe supplies the height to subtract.
        QTextLayout probe(QStringLiteral("1"), QFont(small, &device), &device);
        probe.beginLayout();
        const double line_height = probe.createLine().height();
        probe.endLayout();
        furniture_line(furniture.number, points(kHeight - kFooter) - line_height, Qt::AlignHCenter);
    }

    // From sheet to column coordinates, so the furniture has to be drawn before this. With the top
    // margin at 50 and the stretch starting at 1500, a line at 1514 lands at 64.
    painter.translate(points(kLeft), points(kTop) - stretch.top());
    painter.setClipRect(stretch);
    painter.setPen(Qt::black);
    // The stretch's lines drawn one by one: the document's own drawing also draws the line above
    // the clip, out of sight but in a PDF's text, where a paragraph going over from the page before
    // would be read twice.
    constexpr double kSlack = 0.01;
    for (QTextBlock block = block_at(text, stretch.top() + kSlack); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF origin = layout->position();
        if (origin.y() > stretch.bottom() - kSlack)
            break;
        for (int n = 0; n < layout->lineCount(); ++n) {
            const QTextLine line = layout->lineAt(n);
            const double top = origin.y() + line.y();
            // A line belongs to the page its top lies in. One at 1500 is left out of a stretch
            // from 700 to 1500 and drawn in the stretch that starts at 1500, so it is painted
            // once.
            if (top > stretch.top() - kSlack && top < stretch.bottom() - kSlack)
                line.draw(&painter, origin);
        }
    }
    painter.restore();
}

bool paint_column_pages(QPagedPaintDevice& target, const QTextDocument& text, QPaintDevice& device,
                        const std::vector<QRectF>& stretches, const std::vector<PageFurniture>& furniture)
{
    // No margins and full-page mode put the origin at the corner of the sheet, since the printed
    // margins are added while painting. Set before painter.begin, so that it holds for the first
    // page too.
    QPageLayout sheet(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    sheet.setMode(QPageLayout::FullPageMode);
    target.setPageLayout(sheet);
    QPainter painter;
    if (!painter.begin(&target))
        return false;
    const double dpi = target.logicalDpiX();
    // furniture is read by page number and needs an entry for each stretch. newPage runs only
    // between pages, which leaves no blank sheet at either end.
    for (std::size_t page = 0; page < stretches.size(); ++page) {
        if (page > 0 && !target.newPage())
            return false;
        paint_column_page(painter, text, device, stretches[page], furniture[page], dpi);
    }
    return painter.end();
}

QByteArray column_pdf(const QTextDocument& text, QPaintDevice& device, const std::vector<QRectF>& stretches,
                      const std::vector<PageFurniture>& furniture, const QString& title, const QString& creator)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        // The inner scope ends the writer before bytes is returned. A failed painting returns an
        // empty array, not the part written so far.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(creator);
        if (!paint_column_pages(writer, text, device, stretches, furniture))
            return {};
    }
    return bytes;
}

} // namespace kovir
