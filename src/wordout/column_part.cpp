/*
 * Runs one QTextDocument in a thread of its own and lets only values cross over. The constructor
 * queues the first job, typing and layout, whose result comes back through a future; append() and
 * pdf() queue further jobs on the same home object, so each works on the column as the earlier
 * jobs left it. The home object is made by the caller and moved before the thread starts; its
 * document is then touched by the queued jobs alone.
 */
#include "wordout/column_part.h"

#include <QAbstractTextDocumentLayout>
#include <QObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace kovir {

// What the thread alone touches: the part's column and its layout device.
class ColumnPart::Home : public QObject {
public:
    QImage device = point_device();
    std::unique_ptr<QTextDocument> column; // destroyed before the device it is laid out on
};

ColumnPart::ColumnPart(ColumnBlocks blocks, int own) : home_(new Home)
{
    thread_.setObjectName(QStringLiteral("column part"));
    home_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, home_, &QObject::deleteLater);
    thread_.start();
    running_ = thread_.isRunning();
    if (!running_)
        return;
    // The queued job's call operator is const and a std::promise cannot be copied, so the job
    // holds it through a shared pointer.
    auto promise = std::make_shared<std::promise<Layout>>();
    laid_out_ = promise->get_future();
    QMetaObject::invokeMethod(
        home_,
        [home = home_, blocks = std::move(blocks), own, promise] {
            home->column = std::make_unique<QTextDocument>();
            QTextDocument& column = *home->column;
            column.setUndoRedoEnabled(false);
            column.setDefaultFont(printed_text_font());
            set_up_column(column, home->device);
            type_blocks(column, blocks, true);
            column.documentLayout()->documentSize(); // lays the part out
            Layout layout;
            layout.lines = column_lines(column, own);
            // Blocks count from 0: with own = 3 the part has blocks 0 to 2, and block 3, if typed,
            // is the next part's first. Without it end stays 0.
            if (const QTextBlock next = column.findBlockByNumber(own); next.isValid())
                layout.end = next.layout()->position().y();
            promise->set_value(std::move(layout));
        },
        Qt::QueuedConnection);
}

ColumnPart::~ColumnPart()
{
    // A thread that never ran never emits finished, so nothing else would delete the home.
    if (!running_) {
        delete home_;
        return;
    }
    // The column goes with the thread's home, deleted in the thread as it finishes.
    thread_.quit();
    // Qt aborts the program when a QThread is destroyed while still running.
    thread_.wait();
}

const ColumnPart::Layout& ColumnPart::layout()
{
    // A future gives up its value only once, so the first call stores it and later calls return
    // the stored layout.
    if (!layout_)
        layout_ = laid_out_.get();
    return *layout_;
}

void ColumnPart::append(ColumnBlocks blocks)
{
    QMetaObject::invokeMethod(
        home_,
        [home = home_, blocks = std::move(blocks)] {
            type_blocks(*home->column, blocks, false);
            home->column->documentLayout()->documentSize(); // lays them out
        },
        Qt::QueuedConnection);
}

std::future<QByteArray> ColumnPart::pdf(std::vector<QRectF> stretches, std::vector<PageFurniture> furniture,
                                        const QString& title, const QString& creator)
{
    auto promise = std::make_shared<std::promise<QByteArray>>();
    std::future<QByteArray> painted = promise->get_future();
    QMetaObject::invokeMethod(
        home_,
        [home = home_, stretches = std::move(stretches), furniture = std::move(furniture), title, creator, promise] {
            promise->set_value(column_pdf(*home->column, home->device, stretches, furniture, title, creator));
        },
        Qt::QueuedConnection);
    return painted;
}

} // namespace kovir
