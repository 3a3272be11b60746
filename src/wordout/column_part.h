#pragma once

#include "wordout/column_blocks.h"
#include "wordout/printed_column.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QThread>

#include <future>
#include <optional>
#include <vector>

namespace kovir {

// A stretch of the printed column typed, laid out and painted in a thread of its own, while other
// parts do the same in theirs. Its QTextDocument and the fonts that lay it out never leave that
// thread (Qt keeps a font cache per thread); what goes in and out are values. The thread does what
// it is given in order.
class ColumnPart {
public:
    // Starts the thread, which types the paragraphs and lays them out: the first own of them are
    // the part's, the one after them (if any) is the next part's first, typed to find where it starts.
    ColumnPart(ColumnBlocks blocks, int own);
    ~ColumnPart();
    ColumnPart(const ColumnPart&) = delete;
    ColumnPart& operator=(const ColumnPart&) = delete;

    // False when the system gave no thread: the part does nothing then.
    bool running() const { return running_; }

    struct Layout {
        std::vector<ColumnLine> lines; // of the part's own paragraphs, from the part's top, numbered from 0
        double end = 0; // where the paragraph after the part's own starts
    };
    // The part laid out; waits for it.
    const Layout& layout();

    // Types more paragraphs after those the part has: the rest of its last page.
    void append(ColumnBlocks blocks);

    // The stretches (in the part's own points), each with its furniture, as a PDF file once painted;
    // empty when the file could not be made.
    std::future<QByteArray> pdf(std::vector<QRectF> stretches, std::vector<PageFurniture> furniture,
                                const QString& title, const QString& creator);

private:
    class Home;
    QThread thread_;
    Home* home_; // lives in the thread, goes with it
    bool running_ = false;
    std::future<Layout> laid_out_;
    std::optional<Layout> layout_;
};

} // namespace kovir
