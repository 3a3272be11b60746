#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <functional>
#include <string>

class QIODevice;

namespace kovir {

// One entry of the journal as its two lines hold it. The views point into the reader's buffer
// (Windows-1251 bytes) and live only during the call that hands the record over.
struct JournalRecord {
    qint64 line = 0; // the number of line A, counting from 1
    QByteArrayView number;
    QByteArrayView registered; // the registration date as written
    QByteArrayView head; // name, one space, birth date: how registration tells namesakes apart
    QByteArrayView name;
    QByteArrayView birth_date;
    QByteArrayView case_number;
    QByteArrayView diagnosis;
    QByteArrayView admitted; // as typed; empty without line B
    QByteArrayView discharged;
    QByteArrayView line_a; // the whole lines, for a list of what could not be read
    QByteArrayView line_b;
    bool has_stay_line = false; // line B ("Находился в отделении с ...") followed
    bool torn = false; // the file ends inside the entry, without its last line end
};

// A line that is no part of an entry.
enum class StrayLine {
    Foreign, // neither a header line nor an entry line
    StayWithoutEntry, // a line B with no line A before it
    Torn, // the last line, without its line end
};

// What the reader finds, in the order of the file.
class JournalSink {
public:
    virtual ~JournalSink() = default;
    // The first line of a header block; date is what follows "... отделения c ".
    virtual void header(qint64 line, QByteArrayView date) = 0;
    virtual void entry(const JournalRecord& record) = 0;
    virtual void stray(qint64 line, QByteArrayView text, StrayLine kind) = 0;
};

struct JournalMarkers;

// Splits journal bytes, fed in pieces of any size, into header blocks, entries and stray lines.
// Blank lines and the separator rules of both header variants are skipped. An entry line whose
// name was broken by a pasted line break (journals written before names were kept to one line)
// is joined again with the two spaces that now stand for such a break.
class JournalParser {
public:
    explicit JournalParser(JournalSink& sink);

    void feed(QByteArrayView bytes);
    // The end of the file: a last line without its line end counts as torn.
    void finish();

    // A longer line is cut to this and handed over as a stray line; no journal line comes near it.
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;

private:
    void take_line(QByteArrayView text, bool terminated, bool overlong);
    void flush_pending(bool torn);
    void emit_entry(const QByteArrayView* line_b, bool torn);

    JournalSink& sink_;
    const JournalMarkers& markers_;
    qint64 line_number_ = 0;
    QByteArray partial_; // a line begun in an earlier piece
    bool partial_overlong_ = false;
    std::string pending_; // line A waiting for its line B
    qint64 pending_line_ = 0;
    bool has_pending_ = false;
};

enum class JournalReadOutcome { Done, Cancelled, Failed };

// Streams the device through a parser in pieces. progress gets the bytes read so far after each
// piece; cancel, when set, stops the reading at the next piece.
JournalReadOutcome read_journal(QIODevice& device, JournalSink& sink,
                                const std::function<void(qint64 bytes_read)>& progress = {},
                                const std::atomic<bool>* cancel = nullptr);

// A record's fields as text.
struct JournalEntry {
    qint64 line = 0;
    QString number;
    QString registered;
    QString name;
    QString birth_date;
    QString case_number;
    QString diagnosis;
    QString admitted;
    QString discharged;
    bool has_stay_line = false;
    bool torn = false;

    bool operator==(const JournalEntry&) const = default;
};
JournalEntry decoded(const JournalRecord& record);

} // namespace kovir
