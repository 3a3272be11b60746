#include "textsearch/sqlite_connection.h"

#include <sqlite3.h>

namespace kovir {

SqliteConnection::~SqliteConnection()
{
    close();
}

bool SqliteConnection::open(const QString& path)
{
    close();
    clear_failure();
    // One connection per thread: SQLite's own mutexes would only cost.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        note(rc);
        close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    return true;
}

void SqliteConnection::close()
{
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteConnection::exec(const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    return note(rc);
}

qint64 SqliteConnection::value(const char* sql, qint64 fallback)
{
    SqliteStatement q(*this, sql);
    return q.next() ? q.integer(0) : fallback;
}

bool SqliteConnection::note(int rc)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return true;
    if (failure_ == 0) {
        failure_ = rc;
        failure_text_ = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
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
    if (db_.is_open())
        db_.note(sqlite3_prepare_v2(db_.handle(), sql, -1, &stmt_, nullptr));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

SqliteStatement& SqliteStatement::bind(int index, qint64 value)
{
    if (stmt_)
        db_.note(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind_text(int index, const QByteArray& bytes)
{
    if (stmt_)
        db_.note(sqlite3_bind_text(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bind_blob(int index, const QByteArray& bytes)
{
    if (stmt_)
        db_.note(sqlite3_bind_blob(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

bool SqliteStatement::next()
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    db_.note(rc);
    return false;
}

bool SqliteStatement::run()
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    return db_.note(rc == SQLITE_ROW ? SQLITE_DONE : rc);
}

void SqliteStatement::reset()
{
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

QByteArray SqliteStatement::bytes(int column) const
{
    const void* data = sqlite3_column_blob(stmt_, column);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, column));
}

QString SqliteStatement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

} // namespace kovir
