/*
 * Carries a range of paragraphs from one text document to another in two steps. copy_blocks()
 * reads the source into a ColumnBlocks value holding paragraph formats, text runs and the pictures
 * they name, and type_blocks() appends that value to a target document. The second step needs only
 * the value, not the source document.
 */
#include "wordout/column_blocks.h"

#include "wordout/printed_column.h"

#include <QHash>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace kovir {

namespace {

// A format that shares nothing with the one it copies: the copy's lazily made font stays in the
// thread that uses it.
template <typename Format>
Format own_copy(const Format& format)
{
    // Copying the format object would share its data with the original, so a fresh one is filled
    // property by property. The object type is a property too, which is why a copied picture
    // format still answers isImageFormat().
    Format copy;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        copy.setProperty(it.key(), it.value());
    return copy;
}

} // namespace

ColumnBlocks copy_blocks(const QTextDocument& text, int first, int end)
{
    ColumnBlocks copied;
    // The range is half-open: first 2 and end 5 copy blocks 2, 3 and 4. An end below first would
    // turn into a huge unsigned size without the max, and the loop below then copies nothing.
    copied.blocks.reserve(std::size_t(std::max(0, end - first)));
    // A handful of formats serve the whole text: each is copied once.
    QHash<int, QTextBlockFormat> block_formats;
    QHash<int, QTextCharFormat> char_formats;
    // Format indexes have a meaning only within their own document, so the caches last for one
    // call. Paragraph marks and text runs share this one.
    auto char_format = [&](int index, const QTextCharFormat& format) {
        auto it = char_formats.find(index);
        if (it == char_formats.end())
            it = char_formats.insert(index, own_copy(format));
        return *it;
    };
    QTextBlock block = text.findBlockByNumber(first);
    for (int k = first; k < end && block.isValid(); ++k, block = block.next()) {
        ColumnBlock copy;
        auto format = block_formats.find(block.blockFormatIndex());
        if (format == block_formats.end())
            format = block_formats.insert(block.blockFormatIndex(), own_copy(block.blockFormat()));
        copy.format = *format;
        // The paragraph's own character format is kept apart from the runs, as an empty paragraph
        // has no run to carry it.
        copy.mark = char_format(block.charFormatIndex(), block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat run_format = char_format(fragment.charFormatIndex(), fragment.charFormat());
            if (run_format.isImageFormat()) {
                const QString name = run_format.toImageFormat().name();
                const bool known = std::any_of(copied.pictures.begin(), copied.pictures.end(),
                                               [&](const auto& picture) { return picture.first == name; });
                // A picture used several times is stored once, under its name; a resource that
                // does not convert to an image is stored as a null one.
                if (!known)
                    copied.pictures.emplace_back(
                        name, text.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>());
            }
            copy.runs.emplace_back(fragment.text(), run_format);
        }
        copied.blocks.push_back(std::move(copy));
    }
    return copied;
}

void type_blocks(QTextDocument& text, const ColumnBlocks& blocks, bool into_new)
{
    // Runs refer to pictures by name, so the images are registered under the same names before any
    // run is inserted.
    for (const auto& [name, image] : blocks.pictures)
        text.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextCursor cursor(&text);
    cursor.movePosition(QTextCursor::End);
    // One edit: the layout hears of the new paragraphs once.
    cursor.beginEditBlock();
    // A new document already holds one empty paragraph, and the first block takes it over. Three
    // blocks then give three paragraphs; inserting all of them would give four, the first one
    // empty. With into_new false, every block starts a paragraph after the existing text.
    bool first = into_new;
    for (const ColumnBlock& block : blocks.blocks) {
        if (first) {
            cursor.setBlockFormat(block.format);
            cursor.setBlockCharFormat(block.mark);
            first = false;
        } else {
            cursor.insertBlock(block.format, block.mark);
        }
        keep_glyphs(cursor.block());
        // A picture's run is its object replacement character in the picture's format.
        for (const auto& [run, format] : block.runs)
            cursor.insertText(run, format);
    }
    cursor.endEditBlock();
}

} // namespace kovir
