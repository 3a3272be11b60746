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
        connect(changes, &QTextDocument::contentsChanged, this, [this] { document_changed_ = true; });
}

DraftKeeper::~DraftKeeper()
{
    timer_.stop();
    writer_.waitForDone();
}

void DraftKeeper::start()
{
    if (started_)
        return;
    QString error;
    if (!store_.claim(&error)) {
        report_failure(error);
        return;
    }
    started_ = true;
    document_changed_ = true; // whatever the window already holds
    timer_.start();
}

void DraftKeeper::check_now()
{
    // A write still in flight: the next tick takes the newest state instead of piling up.
    if (!started_ || in_flight_.load() > 0)
        return;
    if (!document_changed_ && same_case(current_, written_case_))
        return;
    Draft draft;
    draft.document = document_.get_document_text();
    draft.current = current_;
    document_changed_ = false;
    written_case_ = current_;

    if (draft.document.isEmpty() && !case_has_entries(current_)) {
        // Nothing worth keeping: the rule that ending saves nothing holds again.
        if (!draft_written_)
            return;
        draft_written_ = false;
        ++in_flight_;
        writer_.start([this] {
            store_.remove_draft(nullptr);
            --in_flight_;
        });
        return;
    }
    draft.saved = QDateTime::currentDateTimeUtc();
    draft.pid = QCoreApplication::applicationPid();
    draft_written_ = true;
    ++in_flight_;
    writer_.start([this, draft = std::move(draft)] {
        QString error;
        const bool written = store_.write(draft, &error);
        --in_flight_;
        if (!written)
            QMetaObject::invokeMethod(this, [this, error] { report_failure(error); }, Qt::QueuedConnection);
    });
}

void DraftKeeper::wait_for_writes()
{
    writer_.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

void DraftKeeper::finish()
{
    timer_.stop();
    writer_.waitForDone();
    if (!started_)
        return;
    started_ = false;
    QString error;
    if (!store_.remove_all(&error))
        qWarning("the draft %s stays: %s", qPrintable(store_.own_path()), qPrintable(error));
}

void DraftKeeper::report_failure(const QString& error)
{
    document_changed_ = true; // the next tick tries again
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
