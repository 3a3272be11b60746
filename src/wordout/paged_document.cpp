#include "wordout/paged_document.h"

#include "wordout/paged_word_output.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace kovir {

namespace {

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

QPageLayout whole_a4_sheet()
{
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

Alignment alignment_of(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return Alignment::Center;
    if (alignment & Qt::AlignRight)
        return Alignment::Right;
    return Alignment::Left;
}

PageFont page_font_of(const QTextCharFormat& format)
{
    PageFont font;
    font.half_points = int(std::lround(format.fontPointSize() * 2));
    font.bold = format.fontWeight() >= QFont::Bold;
    font.italic = format.fontItalic();
    font.underline = format.fontUnderline();
    font.superscript = format.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    return font;
}

// One line of the column: where it lies and which paragraph it belongs to.
struct ColumnLine {
    double top = 0;
    double bottom = 0;
    int block = 0;
    bool starts_block = false;
};

} // namespace

PagedDocument::PagedDocument(std::unique_ptr<QTextDocument> text, QString running_header, bool numbered)
    : layout_device_(1, 1, QImage::Format_Mono), text_(std::move(text)), running_header_(std::move(running_header)),
      numbered_(numbered)
{
    layout_device_.setDotsPerMeterX(qRound(72 / 0.0254));
    layout_device_.setDotsPerMeterY(qRound(72 / 0.0254));
    text_->documentLayout()->setPaintDevice(&layout_device_);
    text_->setDocumentMargin(0);
    text_->setUseDesignMetrics(true);
    // Painting reuses the shaped glyphs of the layout instead of shaping every line again.
    for (QTextBlock block = text_->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    text_->setTextWidth(column_width());
    lay_out_pages();
}

PagedDocument::~PagedDocument() = default;

void PagedDocument::lay_out_pages()
{
    std::vector<ColumnLine> lines;
    std::vector<int> first_line_of_block;
    std::vector<bool> kept_with_next;
    lines.reserve(std::size_t(text_->blockCount()) * 2);
    text_->documentLayout()->documentSize(); // lays the whole column out
    int block_number = 0;
    for (QTextBlock block = text_->begin(); block.isValid(); block = block.next(), ++block_number) {
        first_line_of_block.push_back(int(lines.size()));
        kept_with_next.push_back(block.blockFormat().boolProperty(kKeepWithNextProperty));
        const QTextLayout* layout = block.layout();
        const double y = layout->position().y();
        for (int k = 0; k < layout->lineCount(); ++k) {
            const QTextLine line = layout->lineAt(k);
            lines.push_back({y + line.y(), y + line.y() + line.height(), block_number, k == 0});
        }
    }
    pages_.clear();
    if (lines.empty()) {
        pages_.emplace_back(0, 0, column_width(), column_height());
        return;
    }
    const double height = column_height() + 0.01;
    std::size_t start = 0;
    auto close_page = [&](std::size_t end) {
        const double top = lines[start].top;
        const double bottom = end < lines.size() ? lines[end].top : lines.back().bottom;
        pages_.emplace_back(0, top, column_width(), bottom - top);
        start = end;
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k == start || lines[k].bottom - lines[start].top <= height)
            continue;
        // A paragraph kept with the next one goes over to the next page with it, unless it already
        // starts this page.
        std::size_t end = k;
        while (end > start && lines[end].starts_block && kept_with_next[std::size_t(lines[end - 1].block)]) {
            const std::size_t first = std::size_t(first_line_of_block[std::size_t(lines[end - 1].block)]);
            if (first <= start)
                break;
            end = first;
        }
        close_page(end);
        k = end;
    }
    close_page(lines.size());
}

bool PagedDocument::paint(QPagedPaintDevice& device) const
{
    device.setPageLayout(whole_a4_sheet());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double dpi = device.logicalDpiX();
    for (int page = 0; page < page_count(); ++page) {
        if (page > 0 && !device.newPage())
            return false;
        paint_page(painter, page, dpi);
    }
    return painter.end();
}

void PagedDocument::paint_page(QPainter& painter, int page, double dots_per_inch) const
{
    using namespace printed_page;
    const QRectF& stretch = pages_.at(std::size_t(page));
    painter.save();
    painter.scale(dots_per_inch / 72, dots_per_inch / 72);

    // The furniture: one line of 10-point type, the header in the top margin, the number in the bottom one.
    QFont small(QString::fromLatin1(kFontFamily));
    small.setPointSizeF(10);
    auto furniture_line = [&](const QString& text, double top, Qt::Alignment alignment) {
        QTextLayout line_layout(text, QFont(small, &layout_device_), &layout_device_);
        line_layout.beginLayout();
        QTextLine line = line_layout.createLine();
        line.setLineWidth(column_width());
        line_layout.endLayout();
        const double spare = column_width() - line.naturalTextWidth();
        const double x = points(kLeft)
            + (alignment == Qt::AlignRight         ? spare
                   : alignment == Qt::AlignHCenter ? spare / 2
                                                   : 0);
        painter.setPen(Qt::black);
        line_layout.draw(&painter, QPointF(x, top));
        return line.height();
    };
    if (page > 0 && !running_header_.isEmpty())
        furniture_line(running_header_, points(kHeader), Qt::AlignRight);
    if (numbered_) {
        QTextLayout probe(QStringLiteral("1"), QFont(small, &layout_device_), &layout_device_);
        probe.beginLayout();
        const double line_height = probe.createLine().height();
        probe.endLayout();
        furniture_line(page_number_text(page + 1, page_count()), points(kHeight - kFooter) - line_height,
                       Qt::AlignHCenter);
    }

    painter.translate(points(kLeft), points(kTop) - stretch.top());
    painter.setClipRect(stretch);
    // Qt draws every line that touches the clip: the line where the next page starts touches it too.
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = stretch.adjusted(0, 0.01, 0, -0.01);
    context.palette.setColor(QPalette::Text, Qt::black);
    text_->documentLayout()->draw(&painter, context);
    painter.restore();
}

PageModel PagedDocument::model() const
{
    PageModel model;
    model.running_header = running_header_;
    model.numbered = numbered_;
    for (QTextBlock block = text_->begin(); block.isValid(); block = block.next()) {
        PageParagraph paragraph;
        paragraph.alignment = alignment_of(block.blockFormat().alignment());
        paragraph.keep_with_next = block.blockFormat().boolProperty(kKeepWithNextProperty);
        paragraph.mark = page_font_of(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const PageFont font = page_font_of(format);
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                for (int k = 0; k < fragment.length(); ++k) {
                    model.pictures.push_back(
                        PagePicture{{},
                                    {},
                                    PictureExtent{std::llround(image.width() * printed_page::kEmuPerPoint),
                                                  std::llround(image.height() * printed_page::kEmuPerPoint)}});
                    paragraph.runs.push_back(PageRun{font, {}, int(model.pictures.size()) - 1});
                }
                continue;
            }
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            if (!paragraph.runs.empty() && paragraph.runs.back().picture < 0 && paragraph.runs.back().font == font)
                paragraph.runs.back().text += text;
            else
                paragraph.runs.push_back(PageRun{font, text, -1});
        }
        model.paragraphs.push_back(std::move(paragraph));
    }
    return model;
}

} // namespace kovir
