#pragma once

#include "textsearch/protocol_index.h"
#include "textsearch/text_search.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kovir {

// Keeps the protocol index in step on a worker thread of its own, which alone touches the index:
// a pass after start, and one before every search. A long pass (a first build) stores what it
// has read batch by batch and answers searches in between with what is indexed so far, so the
// dialog keeps working; it can be cancelled and the next pass goes on from there.
class ProtocolIndexKeeper : public QObject {
    Q_OBJECT
public:
    ProtocolIndexKeeper(QString index_path, QString protocol_dir, int batch_size = kIndexBatchSize,
                        QObject* parent = nullptr);
    ~ProtocolIndexKeeper() override;

    // A pass in the background, answering nobody.
    void keep_in_step();
    // A pass, then the search; the answer comes through found() with the returned ticket.
    // Without bringing the index in step first, the search looks at what is indexed now (during a
    // pass, at its next batch): for showing how far a build has come without starting one.
    quint64 search(const TextSearchRequest& request, bool in_step_first = true);
    // Stops a long pass after the protocol it is reading.
    void cancel_pass();

    // What this thread has heard of the pass under way.
    bool long_pass_running() const { return long_pass_running_; }
    qint64 pass_done() const { return pass_done_; }
    qint64 pass_total() const { return pass_total_; }

signals:
    void progress(qint64 done, qint64 total);
    // A long or short pass ended; in_step: the index now holds the whole folder.
    void pass_finished(bool in_step);
    void found(quint64 ticket, const kovir::TextSearchResult& result);

private:
    struct Pending {
        quint64 ticket = 0;
        TextSearchRequest request;
        bool in_step_first = true;
    };

    void work(QString index_path, QString protocol_dir, int batch_size);
    void answer(ProtocolIndex& index, std::vector<Pending>& pending, PassOutcome outcome, bool complete);
    // Takes the searches that wait (only those that need no pass when as_is_only).
    std::vector<Pending> take_waiting(bool as_is_only);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool pass_wanted_ = false;
    std::vector<Pending> waiting_;
    std::atomic<bool> cancel_{false};
    quint64 last_ticket_ = 0;
    bool in_step_ = false; // the last pass ended with the index holding the whole folder (worker's)

    bool long_pass_running_ = false;
    qint64 pass_done_ = 0;
    qint64 pass_total_ = 0;

    std::thread worker_;
};

} // namespace kovir
