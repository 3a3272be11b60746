/*
 * Saves the document and the case record as a draft while the user works, so that a crash loses
 * little. start claims the draft and runs the timer; a tick calls check_now, which queues one job
 * on writer_, and the job's result comes back to the user-interface thread as an event. in_flight_
 * keeps a tick away from the store while a job uses it, and finish and leave_draft stop the timer
 * and drain the worker before they touch the store themselves.
 */
#include "app/draft_keeper.h"

#include "app/document.h"
#include "app/draft_store.h"
#include "app/product.h"
#include "widgets/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextDocument>

namespace kovir {

DraftKeeper::DraftKeeper(DraftStore& store, Document& document, CurrentCase& current, QTextDocument* changes,
                         QWidget* message_parent, int interval_ms)
    : store_(store), document_(document), current_(current), message_parent_(message_parent)
{
    writer_.setMaxThreadCount(1);
    timer_.setInterval(interval_ms);
    connect(&timer_, &QTimer::timeout, this, &DraftKeeper::check_now);
    if (changes)
        connect(changes, &QTextDocument::contentsChanged, this, [this] {
            document_changed_ = true;
            changed_while_registered_ = current_.is_registered;
        });
}

DraftKeeper::~DraftKeeper()
{
    timer_.stop();
    // Queued jobs use this object and its store, so they must end before the members go.
    writer_.waitForDone();
}

void DraftKeeper::start()
{
    if (started_)
        return;
    QString error;
    // Without a claim started_ stays false, so check_now, finish and leave_draft leave the store
    // alone.
    if (!store_.claim(&error)) {
        report_failure(error);
        return;
    }
    started_ = true;
    document_changed_ = true; // whatever the window already holds
    timer_.start();
}

std::optional<Draft> DraftKeeper::changed_state()
{
    if (!document_changed_ && same_case(current_, written_case_))
        return std::nullopt;
    Draft draft;
    draft.document = document_.get_document_text();
    draft.current = current_;
    draft.saved = QDateTime::currentDateTimeUtc();
    draft.pid = QCoreApplication::applicationPid();
    // The snapshot counts as written from here on; if the write fails, report_failure sets the
    // flag again.
    document_changed_ = false;
    written_case_ = current_;
    return draft;
}

void DraftKeeper::check_now()
{
    // A write still in flight: the next tick takes the newest state instead of piling up.
    if (!started_ || in_flight_.load() > 0)
        return;
    std::optional<Draft> draft = changed_state();
    if (!draft)
        return;
    auto done = [this](bool written, const QString& error) {
        // This runs on the worker thread; the rest is posted, as a message box belongs to the
        // user-interface thread.
        --in_flight_;
        QMetaObject::invokeMethod(
            this,
            [this, written, error] {
                if (!written)
                    report_failure(error);
                emit write_finished(written);
            },
            Qt::QueuedConnection);
    };

    if (draft->document.isEmpty() && !case_has_entries(current_)) {
        // Nothing worth keeping: the rule that ending saves nothing holds again.
        if (!draft_written_)
            return;
        draft_written_ = false;
        ++in_flight_;
        writer_.start([this, done] {
            store_.remove_draft(nullptr);
            done(true, QString());
        });
        return;
    }
    draft_written_ = true;
    ++in_flight_;
    writer_.start([this, done, draft = std::move(*draft)] {
        QString error;
        const bool written = store_.write(draft, &error);
        done(written, error);
    });
}

void DraftKeeper::finish()
{
    timer_.stop();
    // A job still running could otherwise put the draft back after remove_all.
    writer_.waitForDone();
    if (!started_)
        return;
    started_ = false;
    QString error;
    if (!store_.remove_all(&error))
        qWarning("the draft %s stays: %s", qPrintable(store_.own_path()), qPrintable(error));
}

bool DraftKeeper::holds_unregistered_text() const
{
    if (document_.get_document_text().isEmpty())
        return false;
    // The second flag covers typing after a registration, while is_registered is still set.
    return !current_.is_registered || changed_while_registered_;
}

void DraftKeeper::leave_draft()
{
    timer_.stop();
    writer_.waitForDone();
    if (!started_)
        return;
    started_ = false;
    QString error;
    if (const std::optional<Draft> draft = changed_state(); draft && !store_.write(*draft, &error))
        qWarning("the draft %s could not be brought up to date: %s", qPrintable(store_.own_path()), qPrintable(error));
    // Comes after the write, since without the lock another copy may take the draft as left
    // behind.
    store_.release();
}

void DraftKeeper::report_failure(const QString& error)
{
    document_changed_ = true; // the next tick tries again
    // Without this a full disk would raise a box at every tick while the retries go on.
    if (failure_reported_)
        return;
    failure_reported_ = true;
    show_message(message_parent_,
                 QStringLiteral("Черновик документа не удаётся сохранить в папке %1: %2.\n"
                                "Документ в окне цел, но после сбоя восстановить его будет нельзя.")
                     .arg(QDir::toNativeSeparators(store_.folder()), error),
                 product_caption());
}

} // namespace kovir
