#include "textsearch/index_keeper.h"

#include <QMetaObject>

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

quint64 ProtocolIndexKeeper::search(const TextSearchRequest& request)
{
    quint64 ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        ticket = ++last_ticket_;
        waiting_.push_back({ticket, request});
    }
    wake_.notify_all();
    return ticket;
}

void ProtocolIndexKeeper::cancel_pass()
{
    cancel_ = true;
}

void ProtocolIndexKeeper::answer(ProtocolIndex& index, std::vector<Pending>& pending, PassOutcome outcome,
                                 bool complete)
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
            result.complete = result.complete && complete;
        }
        QMetaObject::invokeMethod(this, [this, ticket = p.ticket, result] { emit found(ticket, result); },
                                  Qt::QueuedConnection);
    }
    pending.clear();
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
        // The searches asked for before this pass lists the folder are answered in full after it;
        // later ones wait for the next pass.
        std::vector<Pending> covered;
        covered.swap(waiting_);
        pass_wanted_ = false;
        cancel_ = false;
        lock.unlock();

        bool long_pass = false;
        IndexPassHooks hooks;
        hooks.cancel = &cancel_;
        hooks.progress = [this, &long_pass](qint64 done, qint64 total) {
            long_pass = true;
            QMetaObject::invokeMethod(this, [this, done, total] {
                long_pass_running_ = true;
                pass_done_ = done;
                pass_total_ = total;
                emit progress(done, total);
            }, Qt::QueuedConnection);
        };
        hooks.between_batches = [this, &index, &covered] {
            std::vector<Pending> now;
            {
                const std::lock_guard relock(mutex_);
                now.swap(waiting_);
            }
            now.insert(now.end(), covered.begin(), covered.end());
            covered.clear();
            answer(index, now, PassOutcome::InStep, false);
        };
        const PassOutcome outcome = index.keep_in_step(hooks);
        answer(index, covered, outcome, outcome == PassOutcome::InStep);
        const bool in_step = outcome == PassOutcome::InStep;
        QMetaObject::invokeMethod(this, [this, in_step] {
            long_pass_running_ = false;
            emit pass_finished(in_step);
        }, Qt::QueuedConnection);
        lock.lock();
        // After a long pass its segments are merged while nobody asks for anything.
        bool tidy = long_pass;
        while (tidy && !stopping_ && !pass_wanted_ && waiting_.empty()) {
            lock.unlock();
            tidy = index.tidy_step();
            lock.lock();
        }
    }
}

} // namespace kovir
