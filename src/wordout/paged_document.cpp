/*
 * Lays the typed text out as one tall column, cuts it into pages, and gives these out as painted
 * sheets, a PDF or a page model. The constructor does the cutting once, from lines laid out in
 * parallel parts or, failing that, from the whole column. An empty parts_ marks the second case,
 * and pdf() picks its way by it. Painting to a device or painter needs the whole column, which is
 * laid out on first need; model() reads the text and its formats without any layout.
 */
#include "wordout/paged_document.h"

#include "wordout/column_part.h"
#include "wordout/paged_word_output.h"
#include "wordout/pdf_join.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <future>
#include <numeric>

namespace kovir {

namespace {

Alignment alignment_of(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return Alignment::Center;
    if (alignment & Qt::AlignRight)
        return Alignment::Right;
    // Justified text, like any other alignment not tested above, counts as Left.
    return Alignment::Left;
}

PageFont page_font_of(const QTextCharFormat& format)
{
    PageFont font;
    // Rounded to the nearest half point: 10.5 pt gives 21.
    font.half_points = int(std::lround(format.fontPointSize() * 2));
    font.bold = format.fontWeight() >= QFont::Bold;
    font.italic = format.fontItalic();
    font.underline = format.fontUnderline();
    font.superscript = format.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    return font;
}

// Where the parts of a column of these paragraph lengths start, about as long each: their first
// paragraphs, then the paragraph count. One part when the column is short or the machine runs one
// thread.
std::vector<int> part_starts_of(const std::vector<int>& lengths, int part_characters)
{
    const qint64 total = std::accumulate(lengths.begin(), lengths.end(), qint64(0));
    // Whole division keeps the average part at part_characters or more: 100000 characters at 32768
    // each make 3 parts, if the machine runs that many threads. The inner max guards against
    // division by zero.
    const qint64 parts
        = std::clamp<qint64>(total / std::max(1, part_characters), 1, std::max(1, QThread::idealThreadCount()));
    std::vector<int> starts{0};
    qint64 done = 0;
    for (int k = 0; k + 1 < int(lengths.size()) && qint64(starts.size()) < parts; ++k) {
        done += lengths[std::size_t(k)];
        // Cuts after the paragraph that brings the running total to the next equal share, compared
        // by multiplication to avoid fractions. Lengths 10, 10, 10, 10 in 2 parts: after the
        // second, 20 * 2 >= 40 * 1, so the starts are 0, 2, 4. The loop stops short of the last
        // paragraph, so no part is empty.
        if (done * parts >= total * qint64(starts.size()))
            starts.push_back(k + 1);
    }
    starts.push_back(int(lengths.size()));
    return starts;
}

} // namespace

PagedDocument::PagedDocument(std::unique_ptr<QTextDocument> text, QString running_header, bool numbered,
                             int part_characters)
    : layout_device_(point_device()), text_(std::move(text)), running_header_(std::move(running_header)),
      numbered_(numbered)
{
    std::vector<int> lengths;
    std::vector<bool> kept_with_next;
    lengths.reserve(std::size_t(text_->blockCount()));
    kept_with_next.reserve(std::size_t(text_->blockCount()));
    for (QTextBlock block = text_->begin(); block.isValid(); block = block.next()) {
        lengths.push_back(block.length());
        kept_with_next.push_back(block.blockFormat().boolProperty(kKeepWithNextProperty));
    }
    const std::vector<int> starts = part_starts_of(lengths, part_characters);
    std::vector<ColumnLine> lines = lay_out_in_parts(starts);
    // Without parts, the lines returned above are empty and must be taken from the whole column
    // before the cutting.
    if (parts_.empty()) {
        lay_out_whole();
        lines = column_lines(*text_, text_->blockCount());
    }
    const std::vector<ColumnPage> pages = cut_into_pages(lines, kept_with_next);
    for (const ColumnPage& page : pages)
        pages_.push_back(page.stretch);
    if (parts_.empty())
        return;

    // Each part paints the pages that start in it, and types first the paragraphs after its own
    // that its last page shows.
    std::size_t page = 0;
    for (std::size_t k = 0; k < parts_.size(); ++k) {
        const int first = int(page);
        // A page belongs to the part that holds the paragraph of its first line. A part lying
        // wholly inside a page begun earlier gets an empty range, which still keeps part_pages_ in
        // step with parts_.
        while (page < pages.size() && lines[pages[page].first_line].block < starts[k + 1])
            ++page;
        part_pages_.emplace_back(first, int(page));
        if (page == std::size_t(first))
            continue;
        const int typed_end = std::min(starts[k + 1] + 1, int(lengths.size()));
        // If the next part starts at paragraph 10, this one already holds paragraph 10 and
        // typed_end is 11. When its last page ends in paragraph 13, shown_end is 14 and paragraphs
        // 11 to 13 are appended.
        const int shown_end = lines[pages[page - 1].end_line - 1].block + 1;
        if (shown_end > typed_end)
            parts_[k]->append(copy_blocks(*text_, typed_end, shown_end));
    }
}

// Defined here, where ColumnPart and QTextDocument are complete types, as their unique_ptr members
// need for deletion.
PagedDocument::~PagedDocument() = default;

std::vector<ColumnLine> PagedDocument::lay_out_in_parts(const std::vector<int>& starts)
{
    const int parts = int(starts.size()) - 1;
    // Parts painted apart need the joiner; without it the column is laid out whole.
    if (parts < 2 || !pdf_joining_available())
        return {};
    // Each part starts on its own as soon as its paragraphs are copied; it also types the next
    // part's first paragraph, to tell where that part starts.
    for (int k = 0; k < parts; ++k) {
        const int typed_end = std::min(starts[std::size_t(k) + 1] + 1, starts.back());
        parts_.push_back(std::make_unique<ColumnPart>(copy_blocks(*text_, starts[std::size_t(k)], typed_end),
                                                      starts[std::size_t(k) + 1] - starts[std::size_t(k)]));
        if (!parts_.back()->running()) {
            // Emptying parts_ is what tells the constructor to lay the column out whole; a partial
            // set must not remain.
            parts_.clear();
            return {};
        }
    }
    std::vector<ColumnLine> lines;
    double top = 0;
    // A second loop, so that every part has been started before the first layout is asked for.
    for (int k = 0; k < parts; ++k) {
        const ColumnPart::Layout& layout = parts_[std::size_t(k)]->layout();
        part_tops_.push_back(top);
        for (ColumnLine line : layout.lines) {
            // A part counts from its own top and its own first paragraph. In a part that starts at
            // paragraph 40 with top 5000, a line at 600 in block 2 becomes 5600 in block 42.
            line.top += top;
            line.bottom += top;
            line.block += starts[std::size_t(k)];
            lines.push_back(line);
        }
        top += layout.end;
    }
    return lines;
}

void PagedDocument::lay_out_whole() const
{
    // Setting up and laying out happen once; later paint calls reuse the result, which is why the
    // flag and the device are mutable.
    if (laid_out_)
        return;
    set_up_column(*text_, layout_device_);
    text_->documentLayout()->documentSize(); // lays the whole column out
    laid_out_ = true;
}

std::vector<PageFurniture> PagedDocument::furniture(int first, int end) const
{
    std::vector<PageFurniture> furniture(std::size_t(end - first));
    for (int page = first; page < end; ++page) {
        // Pages count from 0 here, so the first one gets no running header, while the printed
        // numbers start at 1.
        if (page > 0)
            furniture[std::size_t(page - first)].header = running_header_;
        if (numbered_)
            furniture[std::size_t(page - first)].number = page_number_text(page + 1, page_count());
    }
    return furniture;
}

bool PagedDocument::paint(QPagedPaintDevice& device) const
{
    // The stretches in pages_ are measured from the top of the whole column, so that layout must
    // exist even when the pages were cut from parts.
    lay_out_whole();
    return paint_column_pages(device, *text_, layout_device_, pages_, furniture(0, page_count()));
}

void PagedDocument::paint_page(QPainter& painter, int page, double dots_per_inch) const
{
    lay_out_whole();
    // An out-of-range page makes at() throw std::out_of_range.
    paint_column_page(painter, *text_, layout_device_, pages_.at(std::size_t(page)), furniture(page, page + 1)[0],
                      dots_per_inch);
}

QByteArray PagedDocument::pdf(const QString& title, const QString& creator) const
{
    // No lay_out_whole() is needed here: with no parts, the constructor has already called it.
    if (parts_.empty())
        return column_pdf(*text_, layout_device_, pages_, furniture(0, page_count()), title, creator);
    std::vector<std::future<QByteArray>> painted;
    for (std::size_t k = 0; k < parts_.size(); ++k) {
        const auto [first, end] = part_pages_[k];
        if (first == end)
            continue;
        std::vector<QRectF> stretches;
        // Moves each stretch from column to part coordinates: a page at 5600 in a part whose top
        // is 5000 lies at 600.
        for (int page = first; page < end; ++page)
            stretches.push_back(pages_[std::size_t(page)].translated(0, -part_tops_[k]));
        painted.push_back(parts_[k]->pdf(std::move(stretches), furniture(first, end), title, creator));
    }
    std::vector<QByteArray> files;
    // Results are collected after all parts have been asked to paint, and in part order, which is
    // also page order.
    for (std::future<QByteArray>& part : painted) {
        files.push_back(part.get());
        if (files.back().isEmpty())
            return {}; // never the pages of the other parts alone
    }
    return joined_pdf(files);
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
                // One fragment can cover several equal pictures in a row, one character each, so
                // each character gets its own entry and run.
                for (int k = 0; k < fragment.length(); ++k) {
                    // Only the size is filled in, turned from points to EMU; bytes and extension
                    // stay empty.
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
            // Qt keeps a line break inside a paragraph as U+2028, while a PageRun uses '\n'.
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            // Neighbouring fragments may differ in properties PageFont does not hold, so text with
            // an equal font is joined into one run. A picture run in between keeps the texts
            // apart.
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
