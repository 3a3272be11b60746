/*
 * Runs a piece of work once, started by the window's first paint or by a timer, whichever comes
 * first.
 */
#include "widgets/first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace kovir {

namespace {

// Belongs to the window, so if the window is destroyed first, the work never runs.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget& window, std::function<void()> work, int latest_ms) : QObject(&window), work_(std::move(work))
    {
        window.installEventFilter(this);
        QTimer::singleShot(latest_ms, this, &FirstPaint::run);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Queued: the paint itself finishes first.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &FirstPaint::run);
        return false;
    }

private:
    void run()
    {
        // Several paints and the timer may each queue a call; the later ones find nothing left.
        if (!work_)
            return;
        // Emptied before the call, so an event loop inside work cannot start it again.
        auto work = std::exchange(work_, {});
        parent()->removeEventFilter(this);
        work();
        deleteLater();
    }

    std::function<void()> work_;
};

} // namespace

void after_first_paint(QWidget& window, std::function<void()> work, int latest_ms)
{
    new FirstPaint(window, std::move(work), latest_ms);
}

} // namespace kovir
