#pragma once

#include "records/journal.h"
#include "records/protocol_name.h"
#include "store/stale_lock.h"

#include <QByteArray>
#include <QDate>
#include <QLockFile>
#include <QString>

#include <optional>

namespace kovir {

struct AppContext;
struct CurrentCase;

// The document followed by one CR LF, in Windows-1251.
QByteArray protocol_bytes(const QString& document_text);

struct RegistrationOptions {
    bool from_question = false;
    QDate date = QDate::currentDate();
    int lock_wait_ms = kLockWaitMs; // another copy registering takes milliseconds
    int stale_lock_ms = 30000; // a lock left by a crashed copy on another workstation
};

struct RegistrationResult {
    bool ok = false;
    qint64 number = 0;
    QString error; // the message for the user when !ok
};

// One registration, step by step under the journal lock: the protocol first, in place and on the
// disk, then the journal entry, then the counter. A kill at any moment so leaves nothing, or a
// whole protocol without its entry (which the next registration of the patient replaces), never
// an entry without its protocol. Destroyed before commit(), it takes back every step it took,
// the latest first: a failure that is reported leaves "Прот", the journal and the counter as they
// were. Each step returns the message for the user when it fails; the next step then must not run.
class RegistrationTransaction {
public:
    RegistrationTransaction(AppContext& context, const RegistrationOptions& options);
    ~RegistrationTransaction();
    RegistrationTransaction(const RegistrationTransaction&) = delete;
    RegistrationTransaction& operator=(const RegistrationTransaction&) = delete;

    std::optional<QString> lock_journal();
    std::optional<QString> take_number(); // and the protocol's file name
    std::optional<QString> write_protocol();
    std::optional<QString> write_entry();
    std::optional<QString> save_counter();
    // Keeps every step and lets the journal go.
    void commit();

    qint64 number() const { return number_; }
    QString protocol_path() const { return protocol_path_; }

private:
    void take_back_counter();
    void take_back_entry();
    void take_back_protocol();

    AppContext& context_;
    RegistrationOptions options_;
    QLockFile lock_;
    bool committed_ = false;

    qint64 number_ = 0;
    bool journal_was_there_ = false;
    bool journal_existed_ = false; // with its header: not empty
    qint64 journal_size_before_ = 0;
    std::optional<QString> counter_before_;
    QString protocol_path_;
    std::optional<QByteArray> protocol_before_; // the text of a protocol of the same name

    bool protocol_written_ = false;
    bool entry_written_ = false;
    bool counter_saved_ = false;
};

// Runs every step of a registration and commits it. Flags of the case are not touched here.
RegistrationResult write_registration(AppContext& context, const RegistrationOptions& options = {});

// "Док/Журнал.lock": guards the counter and the journal against another copy of the program.
QString journal_lock_path(const AppContext& context);

} // namespace kovir
