#pragma once

#include "store/stale_lock.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace kovir {

struct AppContext;
struct CurrentCase;

// The block that starts a new journal; the question dialog writes its own variant.
QStringList journal_header(const QDate& date, bool from_question);
// Lines A and B of one entry.
QStringList journal_entry(qint64 number, const QDate& date, const CurrentCase& current);

// The patient's name as one file-name part: control characters become spaces; separators,
// characters that Linux or Windows refuse and leading dots become "_"; the dots of initials stay.
QString file_name_part(const QString& patient_name);
// "<name> dd_mm_yyyy.txt", at most kMaxFileNameBytes in UTF-8: a longer name is cut, the date kept.
QString protocol_file_name(const QString& patient_name, const QDate& date);
inline constexpr qsizetype kMaxFileNameBytes = 255;
// The document followed by one CR LF, in Windows-1251.
QByteArray protocol_bytes(const QString& document_text);

// The stored counter when it is a whole number from 0 up; nullopt for anything else.
std::optional<qint64> parse_entry_counter(const QString& text);
// The highest entry number among the whole lines of a journal's tail (whole_file: the tail is the
// whole journal, so its first line is whole too); nullopt when it holds no entry. A number too
// large to hold counts as the largest.
std::optional<qint64> last_entry_number(const QByteArray& tail, bool whole_file);
// How much of the journal's end is read for its last entry number.
inline constexpr qint64 kJournalTailBytes = 64 * 1024;
// One more than the larger of the two; nullopt when that would pass the largest number.
std::optional<qint64> next_entry_number(std::optional<qint64> stored, std::optional<qint64> in_journal);

struct RegistrationOptions {
    bool from_question = false;
    QDate date = QDate::currentDate();
    int lock_wait_ms = kLockWaitMs; // another copy registering takes milliseconds
    int stale_lock_ms = 30000;    // a lock left by a crashed copy on another workstation
};

struct RegistrationResult {
    bool ok = false;
    qint64 number = 0;
    QString error;   // the message for the user when !ok
};

// Writes the protocol, the journal entry and the counter, all under the journal lock.
// On failure nothing counts: "Прот", the journal and the counter are left as they were and the
// caller leaves the patient entered and unregistered. Flags of the case are not touched here.
RegistrationResult write_registration(AppContext& context, const RegistrationOptions& options = {});

// "Док/Журнал.lock": guards the counter and the journal against another copy of the program.
QString journal_lock_path(const AppContext& context);

} // namespace kovir
