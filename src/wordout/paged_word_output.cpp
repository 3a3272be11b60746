/*
 * Turns a run of word-processor calls into a QTextDocument and hands it over as a PagedDocument.
 * start makes the text and resets the state of the run; the setters change just the pending font_
 * and paragraph_, which reach the text when characters, a picture or a paragraph end are written.
 * release closes the edit and gives the text away. text_ is non-null only between start and
 * release, and typing, pictures and release do nothing outside that span.
 */
#include "wordout/paged_word_output.h"

#include "wordout/paged_document.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

namespace kovir {

PagedWordOutput::PagedWordOutput(PagedOutputHooks hooks) : hooks_(std::move(hooks)) { }

PagedWordOutput::~PagedWordOutput() = default;

bool PagedWordOutput::start()
{
    text_ = std::make_unique<QTextDocument>();
    text_->setUndoRedoEnabled(false);
    text_->setDefaultFont(printed_text_font());
    font_ = QTextCharFormat();
    font_.setFontFamilies({QString::fromLatin1(printed_page::kFontFamily)});
    font_.setFontStyleStrategy(QFont::PreferNoShaping);
    font_.setFontPointSize(12);
    font_.setFontWeight(QFont::Normal);
    font_.setFontItalic(false);
    font_.setFontUnderline(false);
    font_.setVerticalAlignment(QTextCharFormat::AlignNormal);
    paragraph_ = QTextBlockFormat();
    paragraph_.setAlignment(Qt::AlignLeft);
    paragraph_.setProperty(kKeepWithNextProperty, false);
    running_header_.clear();
    numbered_ = false;
    picture_count_ = 0;
    cursor_ = QTextCursor(text_.get());
    // One edit from start to release: the document tells its layout of the changes once.
    cursor_.beginEditBlock();
    cursor_.setBlockFormat(paragraph_);
    cursor_.setBlockCharFormat(font_);
    // The first block has just taken both formats, so mark_ and paragraph_changed_ start out
    // saying that close_paragraph has nothing to set.
    mark_ = font_;
    paragraph_changed_ = false;
    return true;
}

void PagedWordOutput::set_font_size(const QString& points)
{
    bool ok = false;
    // The parse takes a decimal point, not a comma, so "10,5" is refused. Refused input leaves the
    // size in force as it was, and the negated range test below turns NaN away too.
    const double value = points.trimmed().toDouble(&ok);
    // As the word processor takes it: 1 to 1638 points, to the half point.
    if (!text_ || !ok || !(value >= 1 && value <= 1638))
        return;
    // Rounded on the doubled value: 10.3 gives lround(20.6) = 21, so 10.5 points.
    font_.setFontPointSize(std::lround(value * 2) / 2.0);
}

void PagedWordOutput::set_bold(bool on)
{
    font_.setFontWeight(on ? QFont::Bold : QFont::Normal);
}

void PagedWordOutput::set_italic(bool on)
{
    font_.setFontItalic(on);
}

void PagedWordOutput::set_underline(bool on)
{
    font_.setFontUnderline(on);
}

void PagedWordOutput::set_superscript(bool on)
{
    font_.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
}

void PagedWordOutput::set_alignment(Alignment alignment)
{
    // An alignment belongs to the whole paragraph: set halfway through, it also takes in the text
    // already typed there.
    paragraph_.setAlignment(alignment == Alignment::Center      ? Qt::AlignHCenter
                                : alignment == Alignment::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft);
    paragraph_changed_ = true;
}

void PagedWordOutput::set_keep_with_next(bool on)
{
    paragraph_.setProperty(kKeepWithNextProperty, on);
    paragraph_changed_ = true;
}

void PagedWordOutput::type_text(const QString& text)
{
    if (!text_)
        return;
    QString clean = page_text(text);
    // A line break inside the paragraph, not a new paragraph.
    clean.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (!clean.isEmpty())
        cursor_.insertText(clean, font_);
}

void PagedWordOutput::close_paragraph()
{
    // The paragraph takes the alignment and the keeping in force as it ends, its mark the font in
    // force, as the height of an empty paragraph shows: set once, where they changed.
    if (paragraph_changed_)
        cursor_.setBlockFormat(paragraph_);
    if (!(mark_ == font_))
        cursor_.setBlockCharFormat(font_);
}

void PagedWordOutput::type_paragraph()
{
    if (!text_)
        return;
    // The ending paragraph is settled first, since insertBlock moves the cursor into the new one.
    // The new block is made with the formats in force, so both records match it again.
    close_paragraph();
    cursor_.insertBlock(paragraph_, font_);
    mark_ = font_;
    paragraph_changed_ = false;
}

void PagedWordOutput::add_picture(const QString& path, std::optional<double> width_cm)
{
    if (!text_ || !hooks_.load_picture)
        return;
    const std::optional<DocxPicture> picture = hooks_.load_picture(path);
    if (!picture || picture->pixels.width() <= 0 || picture->pixels.height() <= 0)
        return;
    // Decoded before the text is touched: a picture that cannot be read leaves no empty paragraph
    // behind.
    const QImage image = QImage::fromData(picture->bytes);
    if (image.isNull())
        return;
    // A picture starts a paragraph of its own unless the current one is still empty.
    if (cursor_.block().length() > 1)
        type_paragraph();
    // The image format finds its picture by this name, so it must be the one the resource is added
    // under. Counting from kovir-picture:1 in each run is enough, as each run has a document of
    // its own.
    const QString name = QStringLiteral("kovir-picture:%1").arg(++picture_count_);
    text_->addResource(QTextDocument::ImageResource, QUrl(name), image);
    const PictureExtent extent = picture_extent(picture->pixels, picture->dpi, width_cm);
    QTextImageFormat format;
    format.merge(font_);
    format.setName(name);
    format.setWidth(double(extent.cx) / printed_page::kEmuPerPoint);
    format.setHeight(double(extent.cy) / printed_page::kEmuPerPoint);
    cursor_.insertImage(format);
}

void PagedWordOutput::number_pages()
{
    numbered_ = true;
}

void PagedWordOutput::set_running_header(const QString& text)
{
    running_header_ = page_text(text);
}

void PagedWordOutput::release()
{
    if (!text_)
        return;
    // No type_paragraph follows the last paragraph, so it is settled here, while the cursor is
    // still in the text.
    close_paragraph();
    cursor_.endEditBlock();
    cursor_ = QTextCursor();
    // The move leaves text_ null, so a second release does nothing until the next start. pages_ is
    // set before the hook runs, which lets a handler that asks pages() get this run.
    pages_ = std::make_shared<PagedDocument>(std::move(text_), running_header_, numbered_, hooks_.part_characters);
    if (hooks_.finished)
        hooks_.finished(pages_);
}

} // namespace kovir
