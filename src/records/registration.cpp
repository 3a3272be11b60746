#include "records/registration.h"

#include "app/app_context.h"
#include "app/current_case.h"
#include "app/document.h"
#include "records/text_file.h"
#include "store/atomic_file.h"
#include "store/settings_store.h"
#include "store/stale_lock.h"
#include "store/storage_fault.h"
#include "store/store_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>

namespace kovir {

namespace {

const QString kNotRegistered = QStringLiteral("\nБольной не зарегистрирован.");

// The longest path the system takes; a longer one is refused with the same errno as a long name.
constexpr qsizetype kLongestPath = 4096;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString with_not_registered(const QString& text)
{
    return text + kNotRegistered;
}

// A full disk, a full inode table and a name too long are said as such; anything else by the
// caller's own text.
QString storage_failure(int err, const QString& folder, const QString& action, const QString& otherwise)
{
    const QString said = storage_fault_text(storage_fault_of(err, folder), action);
    return with_not_registered(said.isEmpty() ? otherwise : said);
}

// A copy on this workstation is registering now; one on another may have crashed holding the lock,
// which only its age frees: the doctor is told whose it is and until when.
QString journal_busy_text(const QString& lock_path, int stale_lock_ms)
{
    const std::optional<LockHolder> holder = lock_holder(lock_path);
    if (!holder || holder->on_this_host())
        return QStringLiteral("Журнал занят: другая копия программы регистрирует больного (файл блокировки %1). "
                              "Повторите регистрацию немного позже.")
            .arg(native(lock_path));
    const QString format = QStringLiteral("dd.MM.yyyy hh:mm:ss");
    return QStringLiteral("Журнал занят рабочим местом %1 с %2 (файл блокировки %3). Если программа там завершилась "
                          "сбоем, журнал освободится сам в %4. Повторите регистрацию немного позже.")
        .arg(holder->host, holder->since.toString(format), native(lock_path),
             holder->since.addMSecs(stale_lock_ms).toString(format));
}

std::optional<QByteArray> contents_of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

QByteArray protocol_bytes(const QString& document_text)
{
    return encode_cp1251(document_text + QStringLiteral("\r\n"));
}

QString journal_lock_path(const AppContext& context)
{
    return QDir(context.doc_dir()).filePath(QStringLiteral("Журнал.lock"));
}

RegistrationTransaction::RegistrationTransaction(AppContext& context, const RegistrationOptions& options)
    : context_(context), options_(options), lock_(journal_lock_path(context))
{
    lock_.setStaleLockTime(options.stale_lock_ms);
}

RegistrationTransaction::~RegistrationTransaction()
{
    if (committed_)
        return;
    // The entry goes before the protocol: a kill between the two leaves a protocol without entry.
    take_back_counter();
    take_back_entry();
    take_back_protocol();
    // The lock goes with lock_.
}

std::optional<QString> RegistrationTransaction::lock_journal()
{
    const QString journal = context_.journal_path();
    const QString doc_dir = context_.doc_dir();
    const QString lock_path = lock_.fileName();
    int err = 0;
    if (acquire_lock(lock_, lock_path, options_.lock_wait_ms, &err))
        return std::nullopt;
    if (lock_.error() == QLockFile::LockFailedError)
        return with_not_registered(journal_busy_text(lock_path, options_.stale_lock_ms));
    return storage_failure(
        err, doc_dir, QStringLiteral("открыть журнал %1").arg(native(journal)),
        QStringLiteral("Не удалось открыть журнал %1: папка %2 отсутствует или недоступна для записи.")
            .arg(native(journal), native(doc_dir)));
}

// Numbers never go back: the journal's own last entry counts as much as the stored counter,
// which a lost or hand-edited store, or another workstation with a store of its own, may hold back.
std::optional<QString> RegistrationTransaction::take_number()
{
    const QString journal = context_.journal_path();
    counter_before_ = context_.store.setting_on_disk(layout::kJournal, layout::kJournalCounterKey);
    // An empty journal is one that a copy killed at once made: it gets its header too.
    const QFileInfo journal_info(journal);
    journal_was_there_ = journal_info.exists();
    journal_existed_ = journal_was_there_ && journal_info.size() > 0;
    journal_size_before_ = journal_info.size();
    JournalEnd end;
    std::optional<qint64> number = 1;
    if (journal_existed_) {
        end = read_journal_end(journal, options_.date);
        number
            = next_entry_number(counter_before_ ? parse_entry_counter(*counter_before_) : std::nullopt, end.last_number);
    }
    if (!number)
        return with_not_registered(
            QStringLiteral("Номер записи журнала %1 достиг наибольшего возможного значения (%2). "
                           "Переименуйте или перенесите журнал: новый журнал начнётся с номера 1.")
                .arg(native(journal))
                .arg(std::numeric_limits<qint64>::max()));
    number_ = *number;
    const CurrentCase& current = context_.current;
    const int number_of_day = protocol_number_of_day(current.patient_name, current.birth_date, end.heads_of_day);
    protocol_path_
        = QDir(context_.protocol_dir()).filePath(protocol_file_name(current.patient_name, options_.date, number_of_day));
    return std::nullopt;
}

std::optional<QString> RegistrationTransaction::write_protocol()
{
    const QString protocol_dir = context_.protocol_dir();
    const QString action = QStringLiteral("записать файл протокола %1").arg(native(protocol_path_));
    const QString otherwise = QStringLiteral("Не удалось записать файл протокола %1. Проверьте, что папка существует и "
                                             "доступна для записи и что на диске есть место.")
                                  .arg(native(protocol_path_));
    auto refused = [&](int err) {
        // Every folder on the way exists, so a name refused as too long in a path the system takes
        // is the patient's, on a file system with shorter names than most.
        if (storage_fault_of(err, protocol_dir) == StorageFault::NameTooLong
            && QFile::encodeName(protocol_path_).size() + kTemporarySuffixBytes < kLongestPath)
            return with_not_registered(QStringLiteral("Не удалось %1: имя больного слишком длинное для имени файла. "
                                                      "Сократите имя больного и повторите.")
                                           .arg(action));
        return storage_failure(err, protocol_dir, action, otherwise);
    };
    if (QFileInfo::exists(protocol_path_)) {
        protocol_before_ = contents_of(protocol_path_);
        if (!protocol_before_)
            return refused(errno);
    }
    AtomicFile file(protocol_path_, Durability::Synced, Readers::OwnerAndGroup);
    const bool ok = file.open() && file.write(protocol_bytes(context_.document.get_document_text())) && file.commit();
    protocol_written_ = file.replaced();
    if (!ok)
        return refused(file.error().error_number);
    return std::nullopt;
}

std::optional<QString> RegistrationTransaction::write_entry()
{
    const QString journal = context_.journal_path();
    QStringList lines;
    if (!journal_existed_)
        lines = journal_header(options_.date, options_.from_question);
    lines += journal_entry(number_, options_.date, context_.current);
    int err = 0;
    // Written or not, part of it may be there: taking it back cuts that off.
    entry_written_ = true;
    if (append_to_file(journal, encode_lines(lines), nullptr, &err))
        return std::nullopt;
    return storage_failure(err, context_.doc_dir(), QStringLiteral("записать в журнал %1").arg(native(journal)),
                           QStringLiteral("Не удалось записать в журнал %1. Проверьте, что файл доступен для записи и "
                                          "что на диске есть место.")
                               .arg(native(journal)));
}

std::optional<QString> RegistrationTransaction::save_counter()
{
    SettingsStore& store = context_.store;
    counter_saved_ = true;
    store.save_setting(layout::kJournal, layout::kJournalCounterKey, QString::number(number_));
    if (store.sync())
        return std::nullopt;
    return with_not_registered(store_write_error_text(store));
}

void RegistrationTransaction::commit()
{
    committed_ = true;
    lock_.unlock();
}

void RegistrationTransaction::take_back_counter()
{
    if (!counter_saved_)
        return;
    SettingsStore& store = context_.store;
    if (counter_before_)
        store.save_setting(layout::kJournal, layout::kJournalCounterKey, *counter_before_);
    else
        store.remove_setting(layout::kJournal, layout::kJournalCounterKey);
    store.sync();
}

// A partial write is cut off, a journal the entry created is removed.
void RegistrationTransaction::take_back_entry()
{
    if (!entry_written_)
        return;
    const QString journal = context_.journal_path();
    if (!journal_was_there_)
        QFile::remove(journal);
    else if (QFileInfo(journal).size() != journal_size_before_)
        QFile::resize(journal, journal_size_before_);
}

// A protocol of the same name gets its old text back; a new one goes.
void RegistrationTransaction::take_back_protocol()
{
    if (!protocol_written_)
        return;
    if (protocol_before_) {
        write_file_atomically(protocol_path_, {*protocol_before_}, Durability::Synced, nullptr, Readers::OwnerAndGroup);
    } else {
        QFile::remove(protocol_path_);
        sync_folder(context_.protocol_dir());
    }
}

RegistrationResult write_registration(AppContext& context, const RegistrationOptions& options)
{
    RegistrationTransaction registration(context, options);
    for (auto step : {&RegistrationTransaction::lock_journal, &RegistrationTransaction::take_number,
                      &RegistrationTransaction::write_protocol, &RegistrationTransaction::write_entry,
                      &RegistrationTransaction::save_counter}) {
        if (const std::optional<QString> failure = (registration.*step)())
            return {false, 0, *failure};
    }
    registration.commit();
    return {true, registration.number(), QString()};
}

} // namespace kovir
