/*
 * Runs the text index on one worker thread, so that callers of search() and keep_in_step() do not
 * wait for index work. Requests are left in waiting_ and pass_wanted_ under mutex_, and wake_
 * rouses the worker, which owns the index and works on it with the mutex released. Answers,
 * progress and the end of a pass go back as queued calls, so the signals are emitted in the thread
 * the keeper lives in. Destruction cancels a running pass and joins the worker.
 */
#include "textsearch/index_keeper.h"

#include <QMetaObject>

#include <algorithm>

namespace kovir {

ProtocolIndexKeeper::ProtocolIndexKeeper(QString index_path, QString protocol_dir, int batch_size, QObject* parent)
    : QObject(parent)
{
    worker_ = std::thread(&ProtocolIndexKeeper::work, this, std::move(index_path), std::move(protocol_dir), batch_size);
}

ProtocolIndexKeeper::~ProtocolIndexKeeper()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Raised only after stopping_ is set: the worker lowers cancel_ in the same hold of the mutex
    // in which it saw stopping_ false, so it cannot undo this.
    cancel_ = true;
    wake_.notify_all();
    worker_.join();
}

void ProtocolIndexKeeper::keep_in_step()
{
    {
        const std::lock_guard lock(mutex_);
        pass_wanted_ = true;
    }
    wake_.notify_all();
}

quint64 ProtocolIndexKeeper::search(const TextSearchRequest& request, bool in_step_first)
{
    quint64 ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        // The answer is queued to the keeper's thread, so a caller on that thread has its ticket
        // before found arrives.
        ticket = ++last_ticket_;
        waiting_.push_back({ticket, request, in_step_first});
    }
    wake_.notify_all();
    return ticket;
}

void ProtocolIndexKeeper::cancel_pass()
{
    cancel_ = true;
}

void ProtocolIndexKeeper::answer(ProtocolIndex& index, std::vector<Pending>& pending, PassOutcome outcome, bool complete)
{
    for (const Pending& p : pending) {
        TextSearchResult result;
        if (outcome == PassOutcome::FolderUnreachable) {
            result.folder_unreachable = true;
        } else if (outcome == PassOutcome::Failed) {
            result.failure = index.failure();
        } else {
            // Cancelled, or another copy of the program at work: what is indexed so far.
            result = index.search(p.request);
            // This can only lower the flag: after a cancelled pass the result is marked incomplete
            // whatever the search itself reported.
            result.complete = result.complete && complete;
        }
        QMetaObject::invokeMethod(
            this, [this, ticket = p.ticket, result] { emit found(ticket, result); }, Qt::QueuedConnection);
    }
    pending.clear();
}

std::vector<ProtocolIndexKeeper::Pending> ProtocolIndexKeeper::take_waiting(bool as_is_only)
{
    // The caller must hold mutex_. With as_is_only, searches that want a pass first stay in
    // waiting_ in their order; otherwise it is emptied.
    std::vector<Pending> taken;
    std::vector<Pending> left;
    for (Pending& p : waiting_)
        (as_is_only && p.in_step_first ? left : taken).push_back(std::move(p));
    waiting_.swap(left);
    return taken;
}

void ProtocolIndexKeeper::work(QString index_path, QString protocol_dir, int batch_size)
{
    ProtocolIndex index(index_path, protocol_dir);
    index.set_batch_size(batch_size);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || pass_wanted_ || !waiting_.empty(); });
        if (stopping_)
            return;
        const bool pass = pass_wanted_
            || std::any_of(waiting_.begin(), waiting_.end(), [](const Pending& p) { return p.in_step_first; });
        if (!pass) {
            std::vector<Pending> as_is = take_waiting(true);
            lock.unlock();
            answer(index, as_is, PassOutcome::InStep, in_step_);
            lock.lock();
            continue;
        }
        // The searches asked for before this pass lists the folder are answered in full after it;
        // later ones wait for the next pass.
        std::vector<Pending> covered = take_waiting(false);
        // Lowered before the pass begins, so a keep_in_step() call made during it leads to another
        // pass, while several calls made before this point share one.
        pass_wanted_ = false;
        cancel_ = false;
        lock.unlock();

        bool long_pass = false;
        IndexPassHooks hooks;
        hooks.cancel = &cancel_;
        hooks.progress = [this, &long_pass](qint64 done, qint64 total) {
            long_pass = true;
            QMetaObject::invokeMethod(
                this,
                [this, done, total] {
                    long_pass_running_ = true;
                    pass_done_ = done;
                    pass_total_ = total;
                    emit progress(done, total);
                },
                Qt::QueuedConnection);
        };
        hooks.between_batches = [this, &index, &covered] {
            std::vector<Pending> now;
            {
                const std::lock_guard relock(mutex_);
                now = take_waiting(false);
            }
            now.insert(now.end(), covered.begin(), covered.end());
            // Emptied so that the answer after the pass does not send the same tickets again.
            covered.clear();
            answer(index, now, PassOutcome::InStep, false);
        };
        const PassOutcome outcome = index.keep_in_step(hooks);
        in_step_ = outcome == PassOutcome::InStep;
        answer(index, covered, outcome, in_step_);
        // Posted after the answers above, so those reach the keeper's thread before pass_finished;
        // in_step_ is copied here because only the worker touches it.
        QMetaObject::invokeMethod(
            this,
            [this, in_step = in_step_] {
                long_pass_running_ = false;
                emit pass_finished(in_step);
            },
            Qt::QueuedConnection);
        lock.lock();
        // After a long pass its segments are merged while nobody asks for anything.
        bool tidy = long_pass;
        // The mutex is released for one step at a time, so a new request waits for the step at
        // hand at most, not for the whole merge.
        while (tidy && !stopping_ && !pass_wanted_ && waiting_.empty()) {
            lock.unlock();
            tidy = index.tidy_step();
            lock.lock();
        }
    }
}

} // namespace kovir
