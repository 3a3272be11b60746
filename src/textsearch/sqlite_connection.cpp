/*
 * Wraps SQLite's C API, reached through a table of functions, in a connection and its statements.
 * Statements report their result codes to the connection, which keeps the first failure until it
 * is cleared or opened again. A caller can therefore run several steps and ask afterwards what
 * went wrong, and whether the file itself is damaged.
 */
#include "textsearch/sqlite_connection.h"

#include "textsearch/text_index_library.h"

namespace kovir {

namespace {

// Only once a connection is open, which takes the module.
const TextIndexLibrary& sqlite()
{
    return *text_index_library();
}

} // namespace

SqliteConnection::~SqliteConnection()
{
    close();
}

bool SqliteConnection::open(const QString& path)
{
    close();
    clear_failure();
    if (!text_index_library())
        return note(SQLITE_CANTOPEN);
    // One connection per thread: SQLite's own mutexes would only cost.
    const int rc = sqlite().open_v2(path.toUtf8().constData(), &db_,
                                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // Noted before closing, because the message is read from the handle, which SQLite usually
        // provides even when opening fails.
        note(rc);
        close();
        return false;
    }
    // Without extended codes a short read would arrive as plain SQLITE_IOERR, and
    // failure_means_damage() could not tell it apart.
    sqlite().extended_result_codes(db_, 1);
    return true;
}

void SqliteConnection::close()
{
    if (db_)
        sqlite().close_v2(db_);
    db_ = nullptr;
}

bool SqliteConnection::exec(const char* sql)
{
    if (!db_)
        return note(SQLITE_MISUSE); // as SQLite answers for a connection that is not there
    char* message = nullptr;
    const int rc = sqlite().exec(db_, sql, nullptr, nullptr, &message);
    // The text is not needed, as note() asks the connection for it, but SQLite allocated it and
    // the caller must free it.
    sqlite().free(message);
    return note(rc);
}

// The fallback stands for no row or a failed query; a NULL in the column reads as 0.
qint64 SqliteConnection::value(const char* sql, qint64 fallback)
{
    SqliteStatement q(*this, sql);
    return q.next() ? q.integer(0) : fallback;
}

bool SqliteConnection::note(int rc)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return true;
    // Later errors are often consequences of the first, so they do not replace it.
    if (failure_ == 0) {
        failure_ = rc;
        const TextIndexLibrary* library = text_index_library();
        failure_text_ = !library ? text_index_module_not_loaded_text()
                                 : QString::fromUtf8(db_ ? library->errmsg(db_) : library->errstr(rc));
    }
    return false;
}

void SqliteConnection::clear_failure()
{
    failure_ = 0;
    failure_text_.clear();
}

bool SqliteConnection::failure_means_damage() const
{
    // The low byte is the primary code: SQLITE_IOERR_SHORT_READ is 522, and 522 & 0xff gives 10,
    // SQLITE_IOERR.
    switch (failure_ & 0xff) {
    case 0:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return false;
    case SQLITE_IOERR:
        // Reading past the end of a file cut short is damage; other I/O errors are the disk's.
        return failure_ == SQLITE_IOERR_SHORT_READ;
    default:
        return true; // corrupt, not a database, a schema of something else
    }
}

SqliteStatement::SqliteStatement(SqliteConnection& db, const char* sql) : db_(db)
{
    // If preparing fails, stmt_ stays null and the other methods do nothing; the reason is kept in
    // the connection.
    if (db_.is_open())
        db_.note(sqlite().prepare_v2(db_.handle(), sql, -1, &stmt_, nullptr));
}

SqliteStatement::~SqliteStatement()
{
    if (stmt_)
        sqlite().finalize(stmt_);
}

SqliteStatement& SqliteStatement::bind(int index, qint64 value)
{
    if (stmt_)
        db_.note(sqlite().bind_int64(stmt_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind_text(int index, const QByteArray& bytes)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's array may go before the
    // statement runs.
    if (stmt_)
        db_.note(sqlite().bind_text(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bind_blob(int index, const QByteArray& bytes)
{
    if (stmt_)
        db_.note(sqlite().bind_blob(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

bool SqliteStatement::next()
{
    if (!stmt_)
        return false;
    // False means either the end of the rows or an error; the connection's failure tells which.
    const int rc = sqlite().step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    db_.note(rc);
    return false;
}

bool SqliteStatement::run()
{
    if (!stmt_)
        return false;
    const int rc = sqlite().step(stmt_);
    // Reset at once, so the statement holds no lock and can be bound and run again; its bindings
    // stay until overwritten or cleared by reset().
    sqlite().reset(stmt_);
    return db_.note(rc == SQLITE_ROW ? SQLITE_DONE : rc);
}

void SqliteStatement::reset()
{
    if (stmt_) {
        sqlite().reset(stmt_);
        sqlite().clear_bindings(stmt_);
    }
}

// A statement that could not be made has no columns, as SQLite says of one that is not there.
qint64 SqliteStatement::integer(int column) const
{
    return stmt_ ? sqlite().column_int64(stmt_, column) : 0;
}

QByteArray SqliteStatement::bytes(int column) const
{
    if (!stmt_)
        return {};
    // The pointer is fetched before the size, the order SQLite advises, and the bytes are copied
    // because the next step invalidates them.
    const void* data = sqlite().column_blob(stmt_, column);
    return QByteArray(static_cast<const char*>(data), sqlite().column_bytes(stmt_, column));
}

QString SqliteStatement::text(int column) const
{
    if (!stmt_)
        return {};
    const auto* data = reinterpret_cast<const char*>(sqlite().column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite().column_bytes(stmt_, column));
}

} // namespace kovir
