#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace kovir {

// A thin owner of one SQLite connection that remembers the first failure since it was last
// cleared, so a run of statements is checked once at its end.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool open(const QString& path);
    void close();
    bool is_open() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // Runs statements that return no rows.
    bool exec(const char* sql);
    // The first value of a one-row query, or fallback.
    qint64 value(const char* sql, qint64 fallback = 0);

    // Records rc when it is a failure; returns true when it is not.
    bool note(int rc);
    bool failed() const { return failure_ != 0; }
    int failure() const { return failure_; }
    QString failure_text() const { return failure_text_; }
    void clear_failure();
    // True when the failure says the file is not a sound index (damaged, foreign, cut short),
    // as opposed to a full disk, a lock or a folder that cannot be written.
    bool failure_means_damage() const;

private:
    sqlite3* db_ = nullptr;
    int failure_ = 0;
    QString failure_text_;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, qint64 value);
    SqliteStatement& bind_text(int index, const QByteArray& utf8_or_bytes);
    SqliteStatement& bind_blob(int index, const QByteArray& bytes);

    // True while there is a row; a failure ends the rows and is noted on the connection.
    bool next();
    // Runs a statement that returns no rows; false on failure.
    bool run();
    void reset();

    qint64 integer(int column) const;
    QByteArray bytes(int column) const;
    QString text(int column) const;

private:
    SqliteConnection& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace kovir
