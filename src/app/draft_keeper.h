#pragma once

#include "app/current_case.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

class QTextDocument;
class QWidget;

namespace kovir {

class Document;
class DraftStore;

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
    void wait_for_writes();
    // A normal end of the program: nothing more is written and this run's draft goes.
    void finish();

private:
    void report_failure(const QString& error);

    DraftStore& store_;
    Document& document_;
    CurrentCase& current_;
    QWidget* message_parent_;
    QTimer timer_;
    bool started_ = false;
    bool document_changed_ = false;
    bool draft_written_ = false;
    bool failure_reported_ = false;
    CurrentCase written_case_;
    std::atomic<int> in_flight_{0};
    QThreadPool writer_; // one thread, so the writes land in order
};

} // namespace kovir
