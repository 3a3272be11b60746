#include "textsearch/protocol_index.h"

#include "records/protocol_name.h"
#include "records/protocol_search.h"
#include "textsearch/cp1251_words.h"
#include "textsearch/protocol_files.h"
#include "textsearch/russian_stemmer.h"
#include "textsearch/sqlite_connection.h"
#include "textsearch/text_index_library.h"
#include "textsearch/word_tokenizer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <lz4.h>

#include <algorithm>
#include <future>
#include <limits>
#include <thread>

namespace kovir {

namespace {

// Bumped whenever what is stored changes meaning: an index of another version is made anew.
constexpr qint64 kSchemaVersion = 1;

// A protocol's row id is its registration day and its place within the day, so the full-text
// table yields the newest first and a date range is a range of row ids.
constexpr int kDayShift = 24;
qint64 first_id_of(const QDate& day)
{
    return day.toJulianDay() << kDayShift;
}
qint64 last_id_of(const QDate& day)
{
    return first_id_of(day) | ((qint64(1) << kDayShift) - 1);
}
QDate day_of_id(qint64 id)
{
    return QDate::fromJulianDay(id >> kDayShift);
}

constexpr int kParts = ProtocolIndex::kParts;
int part_of(qint64 id)
{
    return int(id % kParts);
}
QByteArray words_table(int part)
{
    return "words" + QByteArray::number(part);
}
QByteArray bodies_table(int part)
{
    return "bodies" + QByteArray::number(part);
}

// A part: the full-text table of its protocols and their kept texts.
QByteArray part_schema(int part)
{
    return "CREATE VIRTUAL TABLE " + words_table(part)
        + " USING fts5(patient, body, content='', columnsize=0, tokenize='kovir_words');"
          "CREATE TABLE "
        + bodies_table(part) + "(id INTEGER PRIMARY KEY, body BLOB NOT NULL);";
}

const char* const kSchema = R"(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE docs(id INTEGER PRIMARY KEY, file TEXT NOT NULL UNIQUE, size INTEGER NOT NULL,
                  mtime INTEGER NOT NULL, patient BLOB NOT NULL);
CREATE TABLE terms(term BLOB PRIMARY KEY, stem BLOB NOT NULL) WITHOUT ROWID;
CREATE INDEX terms_by_stem ON terms(stem);
)";

// Large pages: most rows are a protocol's text or a full-text segment, both kilobytes long.
const char* const kPageSize = "PRAGMA page_size = 16384";

// The patient's name as the index holds it.
QByteArray patient_bytes(const QString& file_name)
{
    return Cp1251Words::encode(parse_protocol_name(file_name).patient);
}

int reader_threads()
{
    return std::clamp(QThread::idealThreadCount() - 1, 1, 4);
}

// The protocol's text, compressed for keeping: a dropped protocol's words are found again in it,
// and the line shown for a found one. LZ4 rather than zlib: a search unpacks up to 500 of them.
QByteArray pack(const QByteArray& text)
{
    QByteArray packed(LZ4_compressBound(int(text.size())), Qt::Uninitialized);
    const int n = LZ4_compress_default(text.constData(), packed.data(), int(text.size()), int(packed.size()));
    packed.resize(std::max(n, 0));
    return packed;
}

// The text of size bytes, or a null array when the packed form is damaged.
QByteArray unpack(const QByteArray& packed, qint64 size)
{
    if (size < 0 || size > std::numeric_limits<int>::max())
        return QByteArray();
    QByteArray text(qsizetype(size), Qt::Uninitialized);
    const int n = LZ4_decompress_safe(packed.constData(), text.data(), int(packed.size()), int(size));
    return n == size ? text : QByteArray();
}

// Opens a connection the way the index wants it: our tokenizer, a rollback journal rather than a
// log (a first build grows the file, and new pages need no journal, where a log would write every
// page twice and slow every read while it grows), waiting for another copy's lock.
bool open_connection(SqliteConnection& db, const QString& path)
{
    const TextIndexLibrary& sqlite = *text_index_library(); // ensure_open() has seen it loaded
    // Without the library's memory statistics: they take one lock for the whole process at every
    // allocation, which the threads of a first build would otherwise queue for.
    static const int configured = sqlite.config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(configured);
    if (!db.open(path))
        return false;
    db.note(register_word_tokenizer(db.handle()));
    sqlite.busy_timeout(db.handle(), 10000);
    return db.exec("PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-32768; "
                   "PRAGMA temp_store=MEMORY");
}

// The index holds the patients' texts: the user's own, never anyone else's to read. SQLite gives
// its journal the permissions of the database.
bool make_private_file(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        QFile made(path);
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void remove_database(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

struct ProtocolIndex::Stored {
    qint64 size = 0;
    qint64 mtime = 0;
    qint64 id = 0;
};

struct ProtocolIndex::Listed {
    ProtocolFile file;
    QDate date; // set for the protocols to read
};

namespace {

struct ReadProtocol {
    bool ok = false;
    qint64 size = 0;
    qint64 mtime = 0;
    QByteArray text;
    QByteArray packed;
    qint64 id = 0; // given when stored
    QByteArray patient;
};

} // namespace

struct ProtocolIndex::ReadBatch {
    const QList<Listed>* listed = nullptr;
    qsizetype from = 0;
    std::vector<ReadProtocol> files;
    std::vector<std::string> terms; // the Cyrillic words of the batch, each once
};

// One part of the full-text table while a first build fills it on a thread of its own, in a
// file of its own beside the index; the finished parts are copied into the index at the end.
struct ProtocolIndex::PartBuild {
    QString path;
    std::unique_ptr<SqliteConnection> db = std::make_unique<SqliteConnection>();
    std::vector<const ReadProtocol*> rows; // this batch's protocols of this part
    bool ok = true;
};

struct ProtocolIndex::Resolved {
    TextQuery query;
    QList<ResolvedTerm> terms;
};

ProtocolIndex::ProtocolIndex(QString index_path, QString protocol_dir)
    : index_path_(std::move(index_path)), protocol_dir_(QFileInfo(protocol_dir).absoluteFilePath()),
      db_(std::make_unique<SqliteConnection>()), stemmer_(std::make_unique<RussianStemmer>())
{
}

ProtocolIndex::~ProtocolIndex() = default;

QString default_index_path()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("protocols.sqlite"));
}

// ---- the file -----------------------------------------------------------------------------

bool ProtocolIndex::ensure_open()
{
    if (db_->is_open())
        return true;
    failure_.clear();
    // Without its module the index is neither read nor made anew: the file stays as it is.
    if (!text_index_library()) {
        failure_ = QStringLiteral("Поиск по тексту недоступен: %1.").arg(text_index_module_not_loaded_text());
        return false;
    }
    if (open_existing())
        return true;
    return make_anew();
}

bool ProtocolIndex::open_existing()
{
    const QString folder = QFileInfo(index_path_).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!make_private_file(index_path_) || !open_connection(*db_, index_path_)) {
        close();
        return false;
    }
    qint64 version = db_->value("PRAGMA user_version");
    if (db_->failed()) {
        close();
        return false;
    }
    if (version == 0) {
        if (!create_schema()) {
            close();
            return false;
        }
        version = kSchemaVersion;
    }
    SqliteStatement folder_of(*db_, "SELECT value FROM meta WHERE key = 'folder'");
    const bool ours = version == kSchemaVersion && folder_of.next() && folder_of.text(0) == protocol_dir_;
    if (!ours || db_->failed()) {
        close();
        return false;
    }
    return true;
}

bool ProtocolIndex::create_schema()
{
    db_->exec(kPageSize);
    // Another copy of the program may be making it at the same moment: the write lock decides.
    if (!db_->exec("BEGIN IMMEDIATE"))
        return false;
    if (db_->value("PRAGMA user_version") == 0) {
        db_->exec(kSchema);
        for (int part = 0; part < kParts; ++part)
            db_->exec(part_schema(part).constData());
        SqliteStatement folder(*db_, "INSERT INTO meta(key, value) VALUES('folder', ?1)");
        folder.bind_text(1, protocol_dir_.toUtf8()).run();
        db_->exec(QByteArray("PRAGMA user_version = " + QByteArray::number(kSchemaVersion)).constData());
    }
    if (db_->failed()) {
        db_->exec("ROLLBACK");
        return false;
    }
    return db_->exec("COMMIT");
}

bool ProtocolIndex::make_anew()
{
    close();
    remove_database(index_path_);
    for (int part = 0; part < kParts; ++part)
        remove_database(part_build_path(part));
    if (open_existing())
        return true;
    const QString why = db_->failure_text().isEmpty() ? QStringLiteral("нет доступа к папке") : db_->failure_text();
    failure_ = QStringLiteral("Не удалось создать индекс протоколов %1 (%2). Поиск по тексту недоступен.")
                   .arg(QDir::toNativeSeparators(index_path_), why);
    close();
    return false;
}

void ProtocolIndex::close()
{
    db_->close();
    indexed_ = -1;
    known_terms_.clear();
    known_terms_loaded_ = false;
    searching_parts_being_built_ = false;
}

bool ProtocolIndex::recover_from_failure()
{
    if (!db_->failure_means_damage()) {
        failure_ = cannot_write_message(db_->failure_text());
        db_->exec("ROLLBACK");
        db_->clear_failure();
        return false;
    }
    // A damaged index is a cache like any other: made anew without a word.
    return make_anew();
}

qint64 ProtocolIndex::indexed_count()
{
    if (!ensure_open())
        return 0;
    // Counting the rows reads the whole table: once after each change is enough.
    if (indexed_ < 0)
        indexed_ = db_->value("SELECT count(*) FROM docs", -1);
    return std::max<qint64>(indexed_, 0);
}

QString ProtocolIndex::part_build_path(int part) const
{
    return index_path_ + QStringLiteral("-build%1").arg(part);
}

// ---- keeping in step ----------------------------------------------------------------------

PassOutcome ProtocolIndex::keep_in_step(const IndexPassHooks& hooks)
{
    if (!ensure_open())
        return PassOutcome::Failed;
    // One pass at a time on this workstation, whichever copy of the program runs it; a lock left
    // by a killed copy is stale at once.
    QLockFile pass_lock(index_path_ + QStringLiteral(".lock"));
    pass_lock.setStaleLockTime(0);
    if (!pass_lock.tryLock(0)) {
        if (pass_lock.error() == QLockFile::LockFailedError)
            return PassOutcome::Busy;
        failure_ = cannot_write_message(QStringLiteral("нет доступа к папке"));
        return PassOutcome::Failed;
    }
    PassOutcome outcome = run_pass(hooks);
    if (db_->failed()) {
        if (!recover_from_failure())
            return PassOutcome::Failed;
        outcome = run_pass(hooks); // over the index made anew: a first build
        if (db_->failed()) {
            recover_from_failure();
            return PassOutcome::Failed;
        }
    }
    if (outcome == PassOutcome::Failed && failure_.isEmpty())
        failure_ = cannot_write_message(QStringLiteral("нет места на диске или доступа к папке"));
    return outcome;
}

QString ProtocolIndex::cannot_write_message(const QString& why) const
{
    return QStringLiteral("Не удалось записать индекс протоколов %1 (%2). Поиск по тексту недоступен.")
        .arg(QDir::toNativeSeparators(index_path_), why);
}

bool ProtocolIndex::load_stored(QHash<QString, Stored>& stored)
{
    SqliteStatement q(*db_, "SELECT file, size, mtime, id FROM docs");
    while (q.next())
        stored.insert(q.text(0), {q.integer(1), q.integer(2), q.integer(3)});
    return !db_->failed();
}

void ProtocolIndex::forget_unfinished_build()
{
    // A first build killed before its parts were copied in: its protocols are in no part of the
    // full-text table, so they are read again.
    if (db_->value("SELECT count(*) FROM meta WHERE key = 'building'") > 0) {
        QByteArray sql = "BEGIN IMMEDIATE; DELETE FROM docs; DELETE FROM meta WHERE key = 'building';";
        for (int part = 0; part < kParts; ++part)
            sql += "DELETE FROM " + bodies_table(part) + ";";
        db_->exec(QByteArray(sql + "COMMIT").constData());
        indexed_ = -1;
    }
    for (int part = 0; part < kParts; ++part)
        remove_database(part_build_path(part));
}

PassOutcome ProtocolIndex::run_pass(const IndexPassHooks& hooks)
{
    forget_unfinished_build();
    QList<ProtocolFile> files;
    if (!list_protocol_files(protocol_dir_, files))
        return PassOutcome::FolderUnreachable;
    QHash<QString, Stored> stored;
    if (!load_stored(stored))
        return PassOutcome::Failed;
    listed_ = files.size();
    const bool first_build = stored.isEmpty();

    QList<qint64> to_drop;
    QList<Listed> to_read;
    for (ProtocolFile& f : files) {
        const auto found = stored.find(f.name);
        if (found == stored.end()) {
            to_read.append({std::move(f), {}});
            continue;
        }
        if (found->size != f.size || found->mtime != f.mtime) {
            to_drop.append(found->id);
            to_read.append({std::move(f), {}});
        }
        stored.erase(found);
    }
    for (const Stored& gone : std::as_const(stored))
        to_drop.append(gone.id);
    // The old words go first and at once: while the rest is read, nothing stale is found.
    if (!drop_entries(to_drop))
        return PassOutcome::Failed;
    if (to_read.isEmpty())
        return PassOutcome::InStep;

    for (Listed& l : to_read) {
        const std::optional<QDate> named = parse_protocol_name(l.file.name).date;
        l.date = named ? *named : QDateTime::fromMSecsSinceEpoch(l.file.mtime / 1000000).date();
    }
    // The newest batches first, so that a search during a long first build finds the recent
    // protocols. Within a batch the oldest first: the full-text table takes row ids in rising
    // order without starting a new segment, and within a day the ids keep the order of writing.
    auto older = [](const Listed& a, const Listed& b) {
        return a.date != b.date ? a.date < b.date : a.file.mtime < b.file.mtime;
    };
    std::sort(to_read.begin(), to_read.end(), [&](const Listed& a, const Listed& b) { return older(b, a); });
    for (qsizetype from = 0; from < to_read.size(); from += batch_size_)
        std::sort(to_read.begin() + from, to_read.begin() + std::min<qsizetype>(from + batch_size_, to_read.size()),
                  older);
    // A long first build fills the parts of the full-text table on threads of their own.
    return read_and_store(to_read, hooks, first_build && to_read.size() > batch_size_);
}

bool ProtocolIndex::drop_entry(qint64 id)
{
    const int part = part_of(id);
    SqliteStatement old(*db_,
                        QByteArray("SELECT docs.patient, b.body, docs.size FROM docs JOIN " + bodies_table(part)
                                   + " AS b ON b.id = docs.id WHERE docs.id = ?1")
                            .constData());
    old.bind(1, id);
    if (old.next()) {
        const QByteArray text = unpack(old.bytes(1), old.integer(2));
        if (text.isNull())
            return db_->note(SQLITE_CORRUPT); // the words to drop cannot be told: the index is unsound
        // The full-text table keeps no copy of the text: it drops the words it is given.
        const QByteArray table = words_table(part);
        SqliteStatement drop(
            *db_,
            QByteArray("INSERT INTO " + table + "(" + table + ", rowid, patient, body) VALUES('delete', ?1, ?2, ?3)")
                .constData());
        drop.bind(1, id).bind_text(2, old.bytes(0)).bind_text(3, text).run();
    }
    SqliteStatement docs(*db_, "DELETE FROM docs WHERE id = ?1");
    docs.bind(1, id).run();
    SqliteStatement bodies(*db_, QByteArray("DELETE FROM " + bodies_table(part) + " WHERE id = ?1").constData());
    bodies.bind(1, id).run();
    return !db_->failed();
}

bool ProtocolIndex::drop_entries(const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return true;
    indexed_ = -1;
    if (!db_->exec("BEGIN IMMEDIATE"))
        return false;
    for (const qint64 id : ids)
        if (!drop_entry(id))
            break;
    if (db_->failed()) {
        db_->exec("ROLLBACK");
        return false;
    }
    return db_->exec("COMMIT");
}

namespace {

void read_one(const QString& folder, const QString& name, ReadProtocol& out, std::unordered_set<std::string>& terms)
{
    // The size and time of what was read, not of the listing: a change meanwhile is seen next time.
    if (!read_protocol_file(QDir(folder).filePath(name), out.text, out.mtime))
        return; // gone or locked since the listing: the next pass sees it again
    out.size = out.text.size();
    out.packed = pack(out.text);
    out.patient = patient_bytes(name);
    out.ok = true;
    std::string word;
    Cp1251Words::for_each(out.text.constData(), out.text.size(), [&](qsizetype, qsizetype, const char* w, int n) {
        for (int i = 0; i < n; ++i) {
            if (Cp1251Words::is_cyrillic(static_cast<unsigned char>(w[i]))) {
                word.assign(w, std::size_t(n));
                if (!terms.contains(word))
                    terms.insert(word);
                break;
            }
        }
        return true;
    });
}

// Reads the protocols listed[batch.from, to) on a few threads: on a network share most of the
// time is spent waiting for the files, and locally the compressing is shared out.
void read_batch(const QString& folder, ProtocolIndex::ReadBatch& batch, qsizetype to, const std::atomic<bool>* cancel)
{
    const qsizetype count = to - batch.from;
    batch.files.resize(static_cast<std::size_t>(std::max<qsizetype>(count, 0)));
    const int threads = static_cast<int>(std::min<qsizetype>(reader_threads(), std::max<qsizetype>(count, 1)));
    std::vector<std::unordered_set<std::string>> terms(static_cast<std::size_t>(threads));
    std::atomic<qsizetype> next{0};
    auto work = [&](int t) {
        for (qsizetype i = next++; i < count; i = next++) {
            if (cancel && cancel->load())
                return;
            read_one(folder, batch.listed->at(batch.from + i).file.name, batch.files[static_cast<std::size_t>(i)],
                     terms[static_cast<std::size_t>(t)]);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, t);
    work(0);
    for (std::thread& h : helpers)
        h.join();
    std::unordered_set<std::string> all;
    for (auto& set : terms)
        all.merge(set);
    batch.terms.assign(std::make_move_iterator(all.begin()), std::make_move_iterator(all.end()));
}

} // namespace

PassOutcome ProtocolIndex::read_and_store(QList<Listed>& to_read, const IndexPassHooks& hooks, bool in_parts)
{
    const qsizetype total = to_read.size();
    const bool long_pass = total > batch_size_;
    std::vector<PartBuild> parts;
    if (in_parts && !start_part_build(parts))
        return PassOutcome::Failed;
    if (long_pass) {
        tune_for_long_pass(true);
        if (hooks.progress)
            hooks.progress(0, total);
    }
    auto cancelled = [&] { return hooks.cancel && hooks.cancel->load(); };
    auto start_reading = [&](qsizetype from) {
        return std::async(std::launch::async, [this, &to_read, &hooks, from] {
            auto batch = std::make_unique<ReadBatch>();
            batch->listed = &to_read;
            batch->from = from;
            read_batch(protocol_dir_, *batch, std::min<qsizetype>(from + batch_size_, to_read.size()), hooks.cancel);
            return batch;
        });
    };
    PassOutcome outcome = PassOutcome::InStep;
    std::future<std::unique_ptr<ReadBatch>> next = start_reading(0);
    for (qsizetype from = 0; from < total; from += batch_size_) {
        std::unique_ptr<ReadBatch> batch = next.get();
        if (cancelled()) {
            outcome = PassOutcome::Cancelled;
            break;
        }
        // The next batch is read while this one is stored.
        if (from + batch_size_ < total)
            next = start_reading(from + batch_size_);
        if (!store_batch(*batch, in_parts ? &parts : nullptr)) {
            outcome = PassOutcome::Failed;
            break;
        }
        if (long_pass) {
            if (hooks.progress)
                hooks.progress(std::min<qsizetype>(from + batch_size_, total), total);
            if (hooks.between_batches)
                hooks.between_batches();
        }
    }
    if (next.valid())
        next.wait();
    // A cancelled build keeps what it stored, like any other pass.
    if (in_parts && !finish_part_build(parts, outcome != PassOutcome::Failed))
        outcome = PassOutcome::Failed;
    if (long_pass && !db_->failed())
        tune_for_long_pass(false);
    return outcome;
}

bool ProtocolIndex::start_part_build(std::vector<PartBuild>& parts)
{
    // Marked first, so that a build killed before its parts are copied in is forgotten.
    db_->exec("INSERT INTO meta(key, value) VALUES('building', '1')");
    parts.resize(kParts);
    for (int part = 0; part < kParts; ++part) {
        PartBuild& p = parts[std::size_t(part)];
        p.path = part_build_path(part);
        remove_database(p.path);
        if (!make_private_file(p.path) || !open_connection(*p.db, p.path))
            return false;
        p.db->exec(kPageSize);
        const QByteArray table = words_table(part);
        p.db->exec(part_schema(part).constData());
        // Every batch one segment, merged when idle after the build (tidy_step), and nothing
        // waits for the disk: a killed build is forgotten and read again.
        p.db->exec(QByteArray("PRAGMA synchronous = OFF; INSERT INTO " + table + "(" + table
                              + ", rank) VALUES('automerge', 0); INSERT INTO " + table + "(" + table
                              + ", rank) VALUES('hashsize', 67108864); INSERT INTO " + table + "(" + table
                              + ", rank) VALUES('crisismerge', 1000)")
                       .constData());
        if (p.db->failed())
            return false;
        // The parts are searched where they are until they are copied in.
        SqliteStatement attach(*db_, "ATTACH DATABASE ?1 AS ?2");
        attach.bind_text(1, p.path.toUtf8()).bind_text(2, "build" + QByteArray::number(part)).run();
    }
    searching_parts_being_built_ = !db_->failed();
    return searching_parts_being_built_;
}

bool ProtocolIndex::finish_part_build(std::vector<PartBuild>& parts, bool keep)
{
    for (PartBuild& p : parts)
        p.db->close();
    bool ok = keep && !db_->failed() && db_->exec("BEGIN IMMEDIATE");
    for (int part = 0; ok && part < kParts; ++part) {
        // The parts were filled alone, so their segments are copied in whole, row for row.
        const QByteArray main = "main." + words_table(part);
        const QByteArray built = "build" + QByteArray::number(part) + "." + words_table(part);
        const QByteArray bodies = bodies_table(part);
        db_->exec(QByteArray("DELETE FROM " + main + "_data; DELETE FROM " + main + "_idx; INSERT INTO " + main
                             + "_data SELECT * FROM " + built + "_data; INSERT INTO " + main + "_idx SELECT * FROM "
                             + built + "_idx; INSERT INTO main." + bodies + " SELECT * FROM build"
                             + QByteArray::number(part) + "." + bodies)
                      .constData());
    }
    if (ok) {
        db_->exec("DELETE FROM meta WHERE key = 'building'");
        ok = !db_->failed() && db_->exec("COMMIT");
        if (!ok)
            db_->exec("ROLLBACK");
    }
    for (int part = 0; part < kParts; ++part)
        db_->exec(QByteArray("DETACH DATABASE build" + QByteArray::number(part)).constData());
    searching_parts_being_built_ = false;
    for (PartBuild& p : parts)
        remove_database(p.path);
    if (!ok) {
        forget_unfinished_build();
        return false;
    }
    // This connection's full-text tables may remember their state from before the copy.
    close();
    return open_existing();
}

bool ProtocolIndex::store_batch(ReadBatch& batch, std::vector<PartBuild>* parts)
{
    indexed_ = -1;
    // Deferred: an immediate transaction would lock the attached parts that the fillers write.
    // The pass lock keeps other writers away.
    if (!db_->exec("BEGIN"))
        return false;
    SqliteStatement next_of_day(*db_, "SELECT coalesce(max(id) + 1, ?1) FROM docs WHERE id BETWEEN ?1 AND ?2");
    QHash<qint64, qint64> next_id_of_day;
    for (std::size_t i = 0; i < batch.files.size(); ++i) {
        ReadProtocol& read = batch.files[i];
        if (!read.ok)
            continue;
        const QDate date = batch.listed->at(batch.from + qsizetype(i)).date;
        auto next_id = next_id_of_day.find(date.toJulianDay());
        if (next_id == next_id_of_day.end()) {
            next_of_day.bind(1, first_id_of(date)).bind(2, last_id_of(date));
            const qint64 first_free = next_of_day.next() ? next_of_day.integer(0) : first_id_of(date);
            next_of_day.reset();
            next_id = next_id_of_day.insert(date.toJulianDay(), first_free);
        }
        read.id = (*next_id)++;
    }

    // The parts of a first build take their words on their own threads meanwhile.
    std::vector<std::thread> fillers;
    if (parts) {
        for (PartBuild& p : *parts)
            p.rows.clear();
        for (const ReadProtocol& read : batch.files)
            if (read.ok)
                (*parts)[std::size_t(part_of(read.id))].rows.push_back(&read);
        for (int part = 0; part < kParts; ++part) {
            fillers.emplace_back([&p = (*parts)[std::size_t(part)], part] {
                p.ok = p.db->exec("BEGIN");
                SqliteStatement words(*p.db,
                                      QByteArray("INSERT INTO " + words_table(part)
                                                 + "(rowid, patient, body) "
                                                   "VALUES(?1, ?2, ?3)")
                                          .constData());
                SqliteStatement bodies(*p.db,
                                       QByteArray("INSERT INTO " + bodies_table(part)
                                                  + "(id, body) "
                                                    "VALUES(?1, ?2)")
                                           .constData());
                for (const ReadProtocol* r : p.rows) {
                    words.bind(1, r->id).bind_text(2, r->patient).bind_text(3, r->text).run();
                    bodies.bind(1, r->id).bind_blob(2, r->packed).run();
                }
                p.ok = !p.db->failed() && p.db->exec("COMMIT");
            });
        }
    }
    std::array<std::unique_ptr<SqliteStatement>, kParts> words;
    std::array<std::unique_ptr<SqliteStatement>, kParts> bodies;
    if (!parts) {
        for (int part = 0; part < kParts; ++part) {
            words[std::size_t(part)] = std::make_unique<SqliteStatement>(
                *db_,
                QByteArray("INSERT INTO " + words_table(part) + "(rowid, patient, body) VALUES(?1, ?2, ?3)")
                    .constData());
            bodies[std::size_t(part)] = std::make_unique<SqliteStatement>(
                *db_, QByteArray("INSERT INTO " + bodies_table(part) + "(id, body) VALUES(?1, ?2)").constData());
        }
    }
    SqliteStatement docs(*db_, "INSERT INTO docs(id, file, size, mtime, patient) VALUES(?1, ?2, ?3, ?4, ?5)");
    for (std::size_t i = 0; i < batch.files.size() && !db_->failed(); ++i) {
        const ReadProtocol& read = batch.files[i];
        if (!read.ok)
            continue;
        const QByteArray file = batch.listed->at(batch.from + qsizetype(i)).file.name.toUtf8();
        if (!parts) {
            const std::size_t part = std::size_t(part_of(read.id));
            words[part]->bind(1, read.id).bind_text(2, read.patient).bind_text(3, read.text).run();
            bodies[part]->bind(1, read.id).bind_blob(2, read.packed).run();
        }
        docs.bind(1, read.id).bind_text(2, file).bind(3, read.size).bind(4, read.mtime).bind_blob(5, read.patient).run();
    }
    if (!db_->failed())
        store_terms(batch.terms);
    bool parts_ok = true;
    for (std::thread& f : fillers)
        f.join();
    if (parts)
        for (const PartBuild& p : *parts)
            parts_ok = parts_ok && p.ok;
    if (!parts_ok || db_->failed() || !db_->exec("COMMIT")) {
        db_->exec("ROLLBACK");
        if (!parts_ok && !db_->failed())
            db_->note(SQLITE_IOERR); // a part could not be written: the disk, not the index
        // What the rolled-back batch taught is not stored: learn it again next time.
        known_terms_.clear();
        known_terms_loaded_ = false;
        return false;
    }
    return true;
}

bool ProtocolIndex::store_terms(const std::vector<std::string>& terms)
{
    if (!known_terms_loaded_) {
        SqliteStatement all(*db_, "SELECT term FROM terms");
        while (all.next()) {
            const QByteArray t = all.bytes(0);
            known_terms_.emplace(t.constData(), static_cast<std::size_t>(t.size()));
        }
        known_terms_loaded_ = !db_->failed();
    }
    SqliteStatement insert(*db_, "INSERT OR IGNORE INTO terms(term, stem) VALUES(?1, ?2)");
    for (const std::string& t : terms) {
        if (!known_terms_.insert(t).second)
            continue;
        const QByteArray term(t.data(), static_cast<qsizetype>(t.size()));
        insert.bind_blob(1, term).bind_blob(2, stemmer_->stem(term)).run();
    }
    return !db_->failed();
}

void ProtocolIndex::tune_for_long_pass(bool long_pass)
{
    // A long pass writes whole batches without waiting for the disk (a killed process still
    // leaves its journal whole; only a power cut could hurt, and a damaged index is made anew)
    // and keeps a batch's words in memory as one segment; the segments are merged when idle.
    QByteArray sql = long_pass ? "PRAGMA synchronous = OFF;" : "PRAGMA synchronous = NORMAL;";
    for (int part = 0; part < kParts; ++part) {
        const QByteArray t = words_table(part);
        sql += "INSERT INTO " + t + "(" + t + ", rank) VALUES('automerge', " + (long_pass ? "0" : "4") + ");";
        sql += "INSERT INTO " + t + "(" + t + ", rank) VALUES('hashsize', " + (long_pass ? "67108864" : "1048576")
            + ");";
    }
    db_->exec(sql.constData());
}

bool ProtocolIndex::tidy_step()
{
    if (!ensure_open())
        return false;
    bool more = false;
    for (int part = 0; part < kParts; ++part) {
        const QByteArray t = words_table(part);
        const int before = text_index_library()->total_changes(db_->handle());
        db_->exec(QByteArray("INSERT INTO " + t + "(" + t + ", rank) VALUES('merge', 64)").constData());
        // The engine counts more than the command's own change when the merge did some work.
        more = more || text_index_library()->total_changes(db_->handle()) - before >= 2;
    }
    if (db_->failed()) {
        recover_from_failure();
        return false;
    }
    return more;
}

// ---- searching ----------------------------------------------------------------------------

QByteArray ProtocolIndex::source(int part, bool bodies) const
{
    return (searching_parts_being_built_ ? "build" + QByteArray::number(part) : QByteArray("main")) + "."
        + (bodies ? bodies_table(part) : words_table(part));
}

bool ProtocolIndex::resolve(const QString& words, Resolved& resolved)
{
    resolved.query = parse_text_query(words);
    SqliteStatement forms(*db_, "SELECT term FROM terms WHERE stem = ?1");
    for (const QueryTerm& term : std::as_const(resolved.query.terms)) {
        ResolvedTerm r{term, {}};
        if (term.any_form) {
            const QByteArray& word = term.words.first();
            forms.bind_blob(1, stemmer_->stem(word));
            while (forms.next())
                r.forms.append(forms.bytes(0));
            forms.reset();
            if (!r.forms.contains(word))
                r.forms.append(word);
        }
        resolved.terms.append(r);
    }
    return !db_->failed();
}

namespace {

QByteArray match_expression(const QList<ResolvedTerm>& terms)
{
    // The words hold letters and digits only, so no quote needs escaping.
    QList<QByteArray> parts;
    for (const ResolvedTerm& r : terms) {
        if (r.term.any_form) {
            QList<QByteArray> quoted;
            for (const QByteArray& form : r.forms)
                quoted.append('"' + form + '"');
            parts.append('(' + quoted.join(" OR ") + ')');
        } else {
            parts.append('"' + r.term.words.join(' ') + '"' + (r.term.prefix ? " *" : ""));
        }
    }
    return parts.join(" AND ");
}

} // namespace

TextSearchResult ProtocolIndex::search(const TextSearchRequest& request)
{
    TextSearchResult result;
    if (!ensure_open()) {
        result.failure = failure_;
        return result;
    }
    // One read transaction: one lock of the file, not one per statement.
    db_->exec("BEGIN");
    Resolved resolved;
    resolve(request.words, resolved);
    const bool by_words = !resolved.terms.isEmpty();
    const QByteArray expression = match_expression(resolved.terms);
    const qint64 low = request.from ? first_id_of(*request.from) : 0;
    const qint64 high = request.to ? last_id_of(*request.to) : std::numeric_limits<qint64>::max();
    const qint64 limit = std::max(0, request.limit);

    QList<qint64> ids;
    if (!request.name_prefix.isEmpty()) {
        // The name as in the name search; the words are then looked for in those protocols only.
        const ProtocolPattern pattern(request.name_prefix);
        SqliteStatement named(*db_, "SELECT id, file FROM docs WHERE id BETWEEN ?1 AND ?2 ORDER BY id DESC");
        std::array<std::unique_ptr<SqliteStatement>, kParts> has_words;
        for (int part = 0; by_words && part < kParts; ++part)
            has_words[std::size_t(part)] = std::make_unique<SqliteStatement>(
                *db_,
                QByteArray("SELECT 1 FROM " + source(part) + " WHERE " + words_table(part) + " MATCH ?1 AND rowid = ?2")
                    .constData());
        named.bind(1, low).bind(2, high);
        while (named.next()) {
            if (!pattern.matches(named.text(1)))
                continue;
            const qint64 id = named.integer(0);
            if (by_words) {
                SqliteStatement& q = *has_words[std::size_t(part_of(id))];
                q.bind_text(1, expression).bind(2, id);
                const bool has = q.next();
                q.reset();
                if (!has)
                    continue;
            }
            ++result.total;
            if (ids.size() < limit)
                ids.append(id);
        }
    } else if (by_words) {
        // Each part yields its newest; the newest of them all are shown.
        // Without dates no row id is checked: counting a common word checks every row found.
        const bool dated = request.from || request.to;
        for (int part = 0; part < kParts; ++part) {
            const QByteArray from = source(part) + " WHERE " + words_table(part) + " MATCH ?1"
                + (dated ? " AND rowid BETWEEN ?2 AND ?3" : " AND ?2 <= ?3");
            SqliteStatement count(*db_, QByteArray("SELECT count(*) FROM " + from).constData());
            count.bind_text(1, expression).bind(2, low).bind(3, high);
            result.total += count.next() ? count.integer(0) : 0;
            SqliteStatement newest(
                *db_, QByteArray("SELECT rowid FROM " + from + " ORDER BY rowid DESC LIMIT ?4").constData());
            newest.bind_text(1, expression).bind(2, low).bind(3, high).bind(4, limit);
            while (newest.next())
                ids.append(newest.integer(0));
        }
        std::sort(ids.begin(), ids.end(), std::greater<>());
        if (ids.size() > limit)
            ids.resize(limit);
    } else {
        SqliteStatement count(*db_, "SELECT count(*) FROM docs WHERE id BETWEEN ?1 AND ?2");
        count.bind(1, low).bind(2, high);
        result.total = count.next() ? count.integer(0) : 0;
        SqliteStatement newest(*db_, "SELECT id FROM docs WHERE id BETWEEN ?1 AND ?2 ORDER BY id DESC LIMIT ?3");
        newest.bind(1, low).bind(2, high).bind(3, limit);
        while (newest.next())
            ids.append(newest.integer(0));
    }

    std::array<std::unique_ptr<SqliteStatement>, kParts> fetch_of;
    for (int part = 0; part < kParts; ++part)
        fetch_of[std::size_t(part)] = std::make_unique<SqliteStatement>(
            *db_,
            QByteArray("SELECT docs.file, docs.patient, b.body, docs.size FROM docs JOIN " + source(part, true)
                       + " AS b ON b.id = docs.id WHERE docs.id = ?1")
                .constData());
    for (const qint64 id : std::as_const(ids)) {
        SqliteStatement& fetch = *fetch_of[std::size_t(part_of(id))];
        fetch.bind(1, id);
        if (!fetch.next()) {
            fetch.reset();
            continue;
        }
        FoundProtocol found;
        found.file_name = fetch.text(0);
        found.date = day_of_id(id);
        const QByteArray text = unpack(fetch.bytes(2), fetch.integer(3));
        if (text.isNull()) {
            db_->note(SQLITE_CORRUPT);
            break;
        }
        if (by_words) {
            const TextMatch match = match_protocol(fetch.bytes(1), text, resolved.terms);
            if (!match.all_found) {
                // The full-text table and the kept text disagree: the index is unsound.
                db_->note(SQLITE_CORRUPT);
                break;
            }
            found.line = match.line;
            found.line_marks = match.line_marks;
            found.name_marks = match.name_marks;
        }
        fetch.reset();
        result.shown.append(found);
    }
    result.listed = listed_;
    result.indexed = indexed_count();
    db_->exec("COMMIT");
    if (db_->failed()) {
        // Nothing found in a damaged index can be trusted: it is made anew and searched again
        // once the folder is read into it.
        const bool remade = recover_from_failure();
        result = TextSearchResult();
        result.complete = false;
        result.listed = listed_;
        if (!remade)
            result.failure = failure_;
    }
    return result;
}

} // namespace kovir
