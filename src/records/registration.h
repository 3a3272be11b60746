#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace kovir {

struct AppContext;
struct CurrentCase;

// The block that starts a new journal; the question dialog writes its own variant.
QStringList journal_header(const QDate& date, bool from_question);
// Lines A and B of one entry.
QStringList journal_entry(qint64 number, const QDate& date, const CurrentCase& current);

// The patient's name as one file-name part: separators, characters that Linux or Windows refuse
// and leading dots become "_"; the dots of initials stay.
QString file_name_part(const QString& patient_name);
// "<name> dd_mm_yyyy.txt".
QString protocol_file_name(const QString& patient_name, const QDate& date);
// The document followed by one CR LF, in Windows-1251.
QByteArray protocol_bytes(const QString& document_text);

// The stored counter; text that is no number counts as 0, like an absent one.
qint64 parse_entry_counter(const QString& text);

struct RegistrationOptions {
    bool from_question = false;
    QDate date = QDate::currentDate();
    int lock_wait_ms = 10000;     // another copy registering takes milliseconds
    int stale_lock_ms = 30000;    // a lock left by a crashed copy on another workstation
};

struct RegistrationResult {
    bool ok = false;
    qint64 number = 0;
    QString error;   // the message for the user when !ok
};

// Writes the protocol, the journal entry and the counter, all under the journal lock.
// On failure nothing counts: the counter stays consistent with the journal and the caller
// leaves the patient entered and unregistered. Flags of the case are not touched here.
RegistrationResult write_registration(AppContext& context, const RegistrationOptions& options = {});

// "Док/Журнал.lock": guards the counter and the journal against another copy of the program.
QString journal_lock_path(const AppContext& context);

} // namespace kovir
