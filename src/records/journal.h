#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace kovir {

struct CurrentCase;

// "Док/Журнал.txt": a header block, then two lines per registration, never rewritten.

// The block that starts a new journal; the question dialog writes its own variant.
QStringList journal_header(const QDate& date, bool from_question);
// Lines A and B of one entry.
QStringList journal_entry(qint64 number, const QDate& date, const CurrentCase& current);
// A field as the journal holds it: on one line, characters outside Windows-1251 as "?".
QString journal_form(const QString& field);
// The start of line A after the date: the patient's name and birth date as the journal holds them.
QString journal_head(const QString& patient_name, const QString& birth_date);

// The stored counter when it is a whole number from 0 up; nullopt for anything else.
std::optional<qint64> parse_entry_counter(const QString& text);
// The highest entry number among the whole lines of a journal's tail (whole_file: the tail is the
// whole journal, so its first line is whole too); nullopt when it holds no entry. A number too
// large to hold counts as the largest.
std::optional<qint64> last_entry_number(const QByteArray& tail, bool whole_file);
// How much of the journal's end is read first; more is read while that holds no whole entry.
inline constexpr qint64 kJournalTailBytes = 64 * 1024;
// One more than the larger of the two; nullopt when that would pass the largest number.
std::optional<qint64> next_entry_number(std::optional<qint64> stored, std::optional<qint64> in_journal);

struct JournalEnd {
    std::optional<qint64> last_number; // the highest number near the end
    QStringList heads_of_day; // journal_head of each entry of the day, oldest first
};
// Reads back from the journal's end as far as the start of its last entry and over every entry of
// the given day. An unreadable journal reads as one without entries.
JournalEnd read_journal_end(const QString& path, const QDate& day, qint64 first_read = kJournalTailBytes);

} // namespace kovir
