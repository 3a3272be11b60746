#include "records/registration.h"

#include "app/app_context.h"
#include "app/current_case.h"
#include "app/dates.h"
#include "app/document.h"
#include "records/text_file.h"
#include "store/settings_store.h"
#include "store/store_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>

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
bool acquire(QLockFile& lock, int wait_ms)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || waited.elapsed() >= wait_ms)
            return false;
        QThread::msleep(5);
    }
}

} // namespace

QStringList journal_header(const QDate& date, bool from_question)
{
    const QString title = kHeaderTitle + short_date(date);
    if (from_question)
        return {QString(), QString(), title, kQuestionHeaderRule, QString()};
    return {title, kHeaderRule, QString()};
}

QStringList journal_entry(qint64 number, const QDate& date, const CurrentCase& c)
{
    return {
        QString::number(number) + QStringLiteral(". ") + short_date(date) + QStringLiteral("  ") + c.patient_name
            + QStringLiteral(" ") + c.birth_date + QStringLiteral(" г/р  ") + QStringLiteral("И/б № ") + c.case_number
            + QStringLiteral(" Диагноз: ") + c.diagnosis,
        QStringLiteral("Находился в отделении с ") + c.admission_date + QStringLiteral(" по ") + c.discharge_date,
    };
}

QString file_name_part(const QString& patient_name)
{
    static const QString refused = QStringLiteral("/\\<>:\"|?*");
    QString part = patient_name;
    for (QChar& ch : part) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F || refused.contains(ch))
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
    return file_name_part(patient_name) + QLatin1Char(' ') + short_date(date).replace(QLatin1Char('.'), QLatin1Char('_'))
        + QStringLiteral(".txt");
}

QByteArray protocol_bytes(const QString& document_text)
{
    return encode_cp1251(document_text + QStringLiteral("\r\n"));
}

qint64 parse_entry_counter(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString journal_lock_path(const AppContext& context)
{
    return QDir(context.doc_dir()).filePath(QStringLiteral("Журнал.lock"));
}

// The protocol comes first: writing it again replaces it, so a later failure leaves nothing that
// a retry would duplicate. The counter is saved before the entry is appended and put back when
// the append fails, so the journal never holds a number the counter has not passed.
RegistrationResult write_registration(AppContext& context, const RegistrationOptions& options)
{
    const QString journal = context.journal_path();
    const QString lock_path = journal_lock_path(context);
    QLockFile lock(lock_path);
    lock.setStaleLockTime(options.stale_lock_ms);
    if (!acquire(lock, options.lock_wait_ms)) {
        if (lock.error() == QLockFile::LockFailedError)
            return failure(QStringLiteral("Журнал занят: другая копия программы регистрирует больного "
                                          "(файл блокировки %1). Повторите регистрацию немного позже.")
                               .arg(native(lock_path)));
        return failure(QStringLiteral("Не удалось открыть журнал %1: папка %2 отсутствует или недоступна для записи.")
                           .arg(native(journal), native(context.doc_dir())));
    }

    SettingsStore& store = context.store;
    const QString& section = layout::kJournal;
    const QString& key = layout::kJournalCounterKey;
    const QString old_counter = store.get_setting_on_disk(section, key, layout::kJournalCounterDefault); // another copy may have counted
    const bool existed = QFileInfo::exists(journal);
    const qint64 number = existed ? parse_entry_counter(old_counter) + 1 : 1;

    const CurrentCase& current = context.current;
    const QString protocol = QDir(context.protocol_dir()).filePath(protocol_file_name(current.patient_name, options.date));
    if (!write_file_replacing(protocol, protocol_bytes(context.document.get_document_text()), nullptr))
        return failure(QStringLiteral("Не удалось записать файл протокола %1. Проверьте, что папка существует и "
                                      "доступна для записи и что на диске есть место.")
                           .arg(native(protocol)));

    store.save_setting(section, key, QString::number(number));
    if (!store.sync()) {
        store.save_setting(section, key, old_counter);
        return failure(store_write_error_text(store));
    }

    QStringList lines;
    if (!existed)
        lines = journal_header(options.date, options.from_question);
    lines += journal_entry(number, options.date, current);
    const qint64 size_before = existed ? QFileInfo(journal).size() : 0;
    if (!append_to_file(journal, encode_lines(lines), nullptr)) {
        undo_append(journal, existed, size_before);
        store.save_setting(section, key, old_counter);
        store.sync();
        return failure(QStringLiteral("Не удалось записать в журнал %1. Проверьте, что файл доступен для записи и "
                                      "что на диске есть место.")
                           .arg(native(journal)));
    }
    return {true, number, QString()};
}

} // namespace kovir
