#include "records/registration.h"

#include "app/app_context.h"
#include "app/current_case.h"
#include "app/dates.h"
#include "app/document.h"
#include "records/text_file.h"
#include "store/settings_store.h"
#include "store/stale_lock.h"
#include "store/storage_fault.h"
#include "store/store_layout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <limits>

namespace kovir {

namespace {

// The Latin "c" (0x63) before the date is the journal's own, not the Cyrillic "с".
const QString kHeaderTitle = QStringLiteral("Журнал дерматологического отделения c ");
const QString kHeaderRule = QStringLiteral("*========----=====----====----====----====----====-----======----====----====-----======*");
const QString kQuestionHeaderRule = QStringLiteral("========----=====----====----====----====----====-----======");

const QString kNotRegistered = QStringLiteral("\nБольной не зарегистрирован.");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

RegistrationResult failure(const QString& text)
{
    return {false, 0, text + kNotRegistered};
}

// A full disk, a full inode table and a name too long are said as such; anything else by the
// caller's own text.
RegistrationResult storage_failure(int err, const QString& folder, const QString& action, const QString& otherwise)
{
    const QString said = storage_fault_text(storage_fault_of(err, folder), action);
    return failure(said.isEmpty() ? otherwise : said);
}

// Gives a failed append no trace: a partial write is cut off, a journal it created is removed.
void undo_append(const QString& journal, bool existed, qint64 size_before)
{
    if (!existed) {
        QFile::remove(journal);
        return;
    }
    if (QFileInfo(journal).size() != size_before)
        QFile::resize(journal, size_before);
}

// QLockFile's own wait sleeps 100 ms and more between tries, so a copy that registers again at
// once would starve the one waiting; short polls share the journal fairly.
bool acquire(QLockFile& lock, const QString& lock_path, int wait_ms, int* err)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        clear_stale_lock(lock_path);
        errno = 0;
        if (lock.tryLock(0))
            return true;
        *err = errno;
        if (lock.error() != QLockFile::LockFailedError || waited.elapsed() >= wait_ms)
            return false;
        QThread::msleep(5);
    }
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

// Cuts the name part so that the whole file name fits, never inside a surrogate pair.
QString fitted(const QString& part, qsizetype room_bytes)
{
    if (QFile::encodeName(part).size() <= room_bytes)
        return part;
    QString cut;
    qsizetype used = 0;
    for (qsizetype i = 0; i < part.size();) {
        const qsizetype len = (part.at(i).isHighSurrogate() && i + 1 < part.size()) ? 2 : 1;
        const qsizetype bytes = QFile::encodeName(part.mid(i, len)).size();
        if (used + bytes > room_bytes)
            break;
        cut += part.mid(i, len);
        used += bytes;
        i += len;
    }
    return cut;
}

} // namespace

QStringList journal_header(const QDate& date, bool from_question)
{
    const QString title = kHeaderTitle + short_date(date);
    if (from_question)
        return {QString(), QString(), title, kQuestionHeaderRule, QString()};
    return {title, kHeaderRule, QString()};
}

// Every field is kept to one line: a name pasted with a line break would otherwise forge an entry.
QStringList journal_entry(qint64 number, const QDate& date, const CurrentCase& c)
{
    return {
        one_line(QString::number(number) + QStringLiteral(". ") + short_date(date) + QStringLiteral("  ") + c.patient_name
                 + QStringLiteral(" ") + c.birth_date + QStringLiteral(" г/р  ") + QStringLiteral("И/б № ")
                 + c.case_number + QStringLiteral(" Диагноз: ") + c.diagnosis),
        one_line(QStringLiteral("Находился в отделении с ") + c.admission_date + QStringLiteral(" по ")
                 + c.discharge_date),
    };
}

QString file_name_part(const QString& patient_name)
{
    static const QString refused = QStringLiteral("/\\<>:\"|?*");
    QString part = one_line(patient_name);
    for (QChar& ch : part) {
        if (refused.contains(ch))
            ch = QLatin1Char('_');
    }
    // "." and ".." name folders, and a leading dot hides the file on Linux. Trailing dots and
    // spaces need nothing: the date and ".txt" always follow.
    for (qsizetype i = 0; i < part.size() && part.at(i) == QLatin1Char('.'); ++i)
        part[i] = QLatin1Char('_');
    return part;
}

QString protocol_file_name(const QString& patient_name, const QDate& date)
{
    const QString tail = QLatin1Char(' ') + short_date(date).replace(QLatin1Char('.'), QLatin1Char('_'))
        + QStringLiteral(".txt");
    return fitted(file_name_part(patient_name), kMaxFileNameBytes - QFile::encodeName(tail).size()) + tail;
}

QByteArray protocol_bytes(const QString& document_text)
{
    return encode_cp1251(document_text + QStringLiteral("\r\n"));
}

std::optional<qint64> parse_entry_counter(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

std::optional<qint64> last_entry_number(const QByteArray& tail, bool whole_file)
{
    std::optional<qint64> highest;
    const QList<QByteArray> lines = tail.split('\n');
    for (qsizetype i = whole_file ? 0 : 1; i < lines.size(); ++i) {
        // Line A: the number, ". ", the date. Digits are the same bytes in Windows-1251.
        const QByteArray& line = lines.at(i);
        qsizetype digits = 0;
        while (digits < line.size() && line.at(digits) >= '0' && line.at(digits) <= '9')
            ++digits;
        if (digits == 0 || !line.mid(digits).startsWith(". "))
            continue;
        bool ok = false;
        qint64 n = line.left(digits).toLongLong(&ok);
        if (!ok)
            n = std::numeric_limits<qint64>::max();
        if (!highest || n > *highest)
            highest = n;
    }
    return highest;
}

std::optional<qint64> next_entry_number(std::optional<qint64> stored, std::optional<qint64> in_journal)
{
    const qint64 last = std::max(stored.value_or(0), in_journal.value_or(0));
    if (last == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return last + 1;
}

QString journal_lock_path(const AppContext& context)
{
    return QDir(context.doc_dir()).filePath(QStringLiteral("Журнал.lock"));
}

// The protocol is written first but takes its name only at the end, once the counter and the
// journal entry are on the disk: a failure before that leaves "Прот" as it was (a protocol of the
// same name keeps its old text), and a failure of that last step takes the entry back.
RegistrationResult write_registration(AppContext& context, const RegistrationOptions& options)
{
    const QString journal = context.journal_path();
    const QString doc_dir = context.doc_dir();
    const QString lock_path = journal_lock_path(context);
    QLockFile lock(lock_path);
    lock.setStaleLockTime(options.stale_lock_ms);
    int err = 0;
    if (!acquire(lock, lock_path, options.lock_wait_ms, &err)) {
        if (lock.error() == QLockFile::LockFailedError)
            return failure(journal_busy_text(lock_path, options.stale_lock_ms));
        return storage_failure(err, doc_dir, QStringLiteral("открыть журнал %1").arg(native(journal)),
                               QStringLiteral("Не удалось открыть журнал %1: папка %2 отсутствует или недоступна для записи.")
                                   .arg(native(journal), native(doc_dir)));
    }

    // Numbers never go back: the journal's own last entry counts as much as the stored counter,
    // which a lost or hand-edited store, or another workstation with a store of its own, may hold back.
    SettingsStore& store = context.store;
    const QString& section = layout::kJournal;
    const QString& key = layout::kJournalCounterKey;
    const std::optional<QString> old_counter = store.setting_on_disk(section, key);
    const bool existed = QFileInfo::exists(journal);
    std::optional<qint64> number = 1;
    if (existed) {
        const qint64 size = QFileInfo(journal).size();
        number = next_entry_number(old_counter ? parse_entry_counter(*old_counter) : std::nullopt,
                                   last_entry_number(read_tail(journal, kJournalTailBytes), size <= kJournalTailBytes));
    }
    if (!number)
        return failure(QStringLiteral("Номер записи журнала %1 достиг наибольшего возможного значения (%2). "
                                      "Переименуйте или перенесите журнал: новый журнал начнётся с номера 1.")
                           .arg(native(journal))
                           .arg(std::numeric_limits<qint64>::max()));

    const CurrentCase& current = context.current;
    const QString protocol_dir = context.protocol_dir();
    const QString protocol = QDir(protocol_dir).filePath(protocol_file_name(current.patient_name, options.date));
    const QString protocol_text = QStringLiteral("Не удалось записать файл протокола %1. Проверьте, что папка существует и "
                                                 "доступна для записи и что на диске есть место.")
                                      .arg(native(protocol));
    const QString protocol_action = QStringLiteral("записать файл протокола %1").arg(native(protocol));
    QSaveFile protocol_file(protocol);
    const QByteArray protocol_content = protocol_bytes(context.document.get_document_text());
    errno = 0;
    if (!protocol_file.open(QIODevice::WriteOnly))
        return storage_failure(errno, protocol_dir, protocol_action, protocol_text);
    errno = 0;
    if (protocol_file.write(protocol_content) != protocol_content.size() || !protocol_file.flush()) {
        err = errno;
        protocol_file.cancelWriting();
        return storage_failure(err, protocol_dir, protocol_action, protocol_text);
    }

    auto restore_counter = [&] {
        if (old_counter)
            store.save_setting(section, key, *old_counter);
        else
            store.remove_setting(section, key);
        store.sync();
    };
    store.save_setting(section, key, QString::number(*number));
    if (!store.sync()) {
        const QString text = store_write_error_text(store);
        protocol_file.cancelWriting();
        restore_counter();
        return failure(text);
    }

    QStringList lines;
    if (!existed)
        lines = journal_header(options.date, options.from_question);
    lines += journal_entry(*number, options.date, current);
    const qint64 size_before = existed ? QFileInfo(journal).size() : 0;
    if (!append_to_file(journal, encode_lines(lines), nullptr, &err)) {
        undo_append(journal, existed, size_before);
        protocol_file.cancelWriting();
        restore_counter();
        return storage_failure(err, doc_dir, QStringLiteral("записать в журнал %1").arg(native(journal)),
                               QStringLiteral("Не удалось записать в журнал %1. Проверьте, что файл доступен для записи и "
                                              "что на диске есть место.")
                                   .arg(native(journal)));
    }

    errno = 0;
    if (!protocol_file.commit()) {
        err = errno;
        undo_append(journal, existed, size_before);
        restore_counter();
        return storage_failure(err, protocol_dir, protocol_action, protocol_text);
    }
    return {true, *number, QString()};
}

} // namespace kovir
