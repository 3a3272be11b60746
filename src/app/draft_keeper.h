#pragma once

#include "app/current_case.h"
#include "app/draft_store.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <optional>

class QTextDocument;
class QWidget;

namespace kovir {

class Document;

// Keeps this run's draft of the document and the case record. The record has no signals, so the
// keeper looks at it on every tick and compares it with the one it wrote last; the document tells
// its changes itself. A tick that finds either changed takes a snapshot on the user-interface
// thread and hands the encoding and the write to a worker thread of its own.
class DraftKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 2000;

    DraftKeeper(DraftStore& store, Document& document, CurrentCase& current, QTextDocument* changes,
                QWidget* message_parent, int interval_ms = kIntervalMs);
    ~DraftKeeper() override; // waits for a write in flight and leaves the draft where it is

    // Claims this run's draft and starts looking for changes.
    void start();
    // What a tick does: a snapshot when the document or the record changed since the last one.
    void check_now();
    // A normal end of the program: nothing more is written and this run's draft goes.
    void finish();

    // Whether the document holds text that no registration took: it changed after the last one, or
    // there was none. An empty document holds nothing to keep.
    bool holds_unregistered_text() const;
    // An end that keeps the draft for the next start to offer: it is brought up to date and this
    // run's lock goes, so the next start sees a copy that is gone.
    void leave_draft();

signals:
    // After each write or removal of the draft, on the user-interface thread; written is false
    // when it failed (and was reported).
    void write_finished(bool written);

private:
    void report_failure(const QString& error);
    // The state to write when it changed since the last write; nullopt when it did not.
    std::optional<Draft> changed_state();

    DraftStore& store_;
    Document& document_;
    CurrentCase& current_;
    QWidget* message_parent_;
    QTimer timer_;
    bool started_ = false;
    bool document_changed_ = false;
    bool draft_written_ = false;
    bool failure_reported_ = false;
    bool changed_while_registered_ = false; // the last change of the document came after a registration
    CurrentCase written_case_;
    std::atomic<int> in_flight_{0};
    QThreadPool writer_; // one thread, so the writes land in order
};

} // namespace kovir
