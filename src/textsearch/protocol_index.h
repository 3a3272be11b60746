#pragma once

#include "textsearch/protocol_files.h"
#include "textsearch/text_search.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace kovir {

class RussianStemmer;
class SqliteConnection;

// What a pass over the protocol folder may report and ask, from the thread that runs it.
struct IndexPassHooks {
    // Long passes only: done of total protocols read so far.
    std::function<void(qint64 done, qint64 total)> progress;
    // Long passes only, between two stored batches: what is indexed so far may be searched here.
    std::function<void()> between_batches;
    const std::atomic<bool>* cancel = nullptr;
};

// Protocols stored by one transaction: large enough that storing is cheap, small enough that a
// search during a long pass waits little and a killed pass loses little.
inline constexpr int kIndexBatchSize = 2000;

enum class PassOutcome {
    InStep, // the index holds every protocol of the folder as it is now
    Cancelled, // stopped on request; what was stored stays and the next pass goes on
    Busy, // another copy of the program is bringing the index in step
    FolderUnreachable, // the folder is gone or cannot be listed: the index is left as it was
    Failed, // the index file can neither be read nor made
};

// The full-text index of one protocol folder: a cache in an SQLite file of its own (FTS5 through
// the C API) that can be thrown away and made again at any time; the protocols stay the only
// source of truth. Not for sharing between threads: one thread makes it and calls it. Every
// change is a transaction, so a process killed at any moment leaves an index that the next pass
// takes up where it stopped, or makes anew.
class ProtocolIndex {
public:
    ProtocolIndex(QString index_path, QString protocol_dir);
    ~ProtocolIndex();
    ProtocolIndex(const ProtocolIndex&) = delete;
    ProtocolIndex& operator=(const ProtocolIndex&) = delete;

    // Brings the index in step with the folder: protocols added, changed (size or time) or
    // removed since the last pass are indexed or dropped; nothing else is read. A pass with more
    // than one batch to read is long: it reports progress and can be cancelled.
    PassOutcome keep_in_step(const IndexPassHooks& hooks = {});

    // Searches what is indexed now; does not look at the folder.
    TextSearchResult search(const TextSearchRequest& request);

    // One bounded step of merging the full-text segments a long pass left; true while there is
    // more to merge. For idle moments: searching never needs it.
    bool tidy_step();

    // Protocols indexed, and protocols the last pass found in the folder.
    qint64 indexed_count();
    qint64 listed_count() const { return listed_; }

    // The message for the doctor when the index could not be made.
    QString failure() const { return failure_; }

    // How many protocols one transaction stores (a test makes it small).
    void set_batch_size(int files) { batch_size_ = files; }

    // The full-text table is split in this many parts, so that a first build fills them on as
    // many threads; a protocol's part is its row id modulo kParts.
    static constexpr int kParts = 4;

    struct Listed;
    struct ReadBatch;

private:
    struct Stored;
    struct Resolved;
    struct PartBuild;

    bool ensure_open();
    bool open_existing();
    bool make_anew();
    bool create_schema();
    void close();
    // After a failure: true when the index was damaged and has been made anew.
    bool recover_from_failure();
    QString cannot_write_message(const QString& why) const;

    PassOutcome run_pass(const IndexPassHooks& hooks);
    PassOutcome read_and_store(QList<Listed>& to_read, const IndexPassHooks& hooks, bool in_parts);
    bool load_stored(QHash<QString, Stored>& stored);
    bool drop_entries(const QList<qint64>& ids);
    bool drop_entry(qint64 id);
    bool store_batch(ReadBatch& batch, std::vector<PartBuild>* parts);
    bool store_terms(const std::vector<std::string>& terms);
    void tune_for_long_pass(bool long_pass);
    bool start_part_build(std::vector<PartBuild>& parts);
    bool finish_part_build(std::vector<PartBuild>& parts, bool keep);
    void forget_unfinished_build();
    QString part_build_path(int part) const;

    bool resolve(const QString& words, Resolved& resolved);
    // Where a part's words (or kept texts) are searched: in the index, or in the part's own file
    // while a first build fills it.
    QByteArray source(int part, bool bodies = false) const;

    QString index_path_;
    QString protocol_dir_;
    std::unique_ptr<SqliteConnection> db_;
    std::unique_ptr<RussianStemmer> stemmer_;
    std::unordered_set<std::string> known_terms_;
    bool known_terms_loaded_ = false;
    bool searching_parts_being_built_ = false;
    qint64 listed_ = 0;
    qint64 indexed_ = -1; // not counted since the last change
    int batch_size_ = kIndexBatchSize;
    QString failure_;
};

// protocols.sqlite in the user's cache folder: one index per workstation, never beside the
// protocols (SQLite's locking is not safe on a network share).
QString default_index_path();

} // namespace kovir
