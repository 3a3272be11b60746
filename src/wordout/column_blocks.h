#pragma once

#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <utility>
#include <vector>

class QTextDocument;

namespace kovir {

// Paragraphs of a column copied out of its QTextDocument, to be typed into another one in another
// thread: the formats are copies of their own, shared with no document, and the pictures go with them.
struct ColumnBlock {
    QTextBlockFormat format;
    QTextCharFormat mark; // the format of the paragraph mark
    std::vector<std::pair<QString, QTextCharFormat>> runs;
};

struct ColumnBlocks {
    std::vector<ColumnBlock> blocks;
    std::vector<std::pair<QString, QImage>> pictures; // the image resources the runs name
};

// The paragraphs [first, end) of text.
ColumnBlocks copy_blocks(const QTextDocument& text, int first, int end);

// Types the paragraphs at the end of text, each one kept shaped for painting; the first one goes
// into the empty paragraph a new document starts with when into_new is set.
void type_blocks(QTextDocument& text, const ColumnBlocks& blocks, bool into_new);

} // namespace kovir
