/*
 * Keeps a set of words in memory in step with a text file that several running copies append to.
 * refresh compares the file's size and time with those last seen and rereads it only when they
 * differ. add takes a lock file, reads the file afresh, appends the word and then calls refresh,
 * so the set follows the file at once. Only writing takes the lock; refresh reads without it.
 */
#include "proof/department_dictionary.h"

#include "records/text_file.h"
#include "store/stale_lock.h"
#include "store/storage_fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace kovir {

namespace {

constexpr qsizetype kLongestWord = 100;

QSet<QString> words_of(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A byte order mark at the start would otherwise stick to the first word and keep it from ever
    // matching.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QSet<QString> words;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also takes off the '\r' that stays when a "\r\n" file is split at '\n'. Letter
        // case is kept, so two spellings that differ only in case are two entries.
        const QString word = line.trimmed().toString();
        if (!word.isEmpty())
            words.insert(word);
    }
    return words;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

DepartmentDictionary::DepartmentDictionary(const QString& doc_dir)
    : path_(QDir(doc_dir).filePath(QStringLiteral("Словарь.txt"))),
      lock_path_(QDir(doc_dir).filePath(QStringLiteral("Словарь.lock")))
{
}

bool DepartmentDictionary::fits(const QString& word)
{
    // The length is counted in UTF-16 units, and exactly 100 still fits.
    if (word.isEmpty() || word.size() > kLongestWord)
        return false;
    // One letter anywhere is enough: "В12" passes, while "12-7" is refused.
    bool letter = false;
    for (QChar c : word) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.isSurrogate())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

bool DepartmentDictionary::refresh()
{
    const QFileInfo info(path_);
    // A missing file gets size -1, which an existing empty file (size 0) cannot have, so the
    // file's appearing or vanishing always shows as a change.
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
    if (size == seen_size_ && time == seen_time_)
        return false;
    QSet<QString> words;
    if (size >= 0) {
        QFile file(path_);
        // Unreadable for now (a share gone for a moment): keep what was read, look again next time.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        words = words_of(file.readAll());
    }
    // Remembered only once the file has been opened: the early return above leaves the old values,
    // so the next call tries again.
    seen_size_ = size;
    seen_time_ = time;
    // A file touched without a change of words is not reported, though its new time is now
    // remembered.
    if (words == words_)
        return false;
    words_ = std::move(words);
    return true;
}

std::optional<QString> DepartmentDictionary::add(const QString& word)
{
    const QString failed = QStringLiteral("Слово «%1» не добавлено в словарь отделения %2: ").arg(word, native(path_));
    if (!fits(word))
        return failed + QStringLiteral("в словаре отделения слово пишется одной строкой, без пробелов.");
    if (!QFileInfo(QFileInfo(path_).path()).isDir())
        return failed + QStringLiteral("папка %1 отсутствует или недоступна.").arg(native(QFileInfo(path_).path()));

    QLockFile lock(lock_path_);
    clear_stale_lock(lock_path_);
    if (!lock.tryLock(kLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            return failed
                + QStringLiteral("словарь занят другой копией программы (файл блокировки %1). "
                                 "Повторите немного позже.")
                      .arg(native(lock_path_));
        return failed + QStringLiteral("папка %1 недоступна для записи.").arg(native(QFileInfo(path_).path()));
    }

    // Under the lock the file is read whole again: another copy may have added the word a moment ago.
    QFile file(path_);
    QByteArray old;
    const bool existed = file.exists();
    if (existed) {
        if (!file.open(QIODevice::ReadOnly))
            return failed + QStringLiteral("файл не удалось прочитать.");
        old = file.readAll();
        file.close();
    }
    // A word found here was added by another copy or earlier; that counts as success and nothing
    // is written.
    if (!words_of(old).contains(word)) {
        QByteArray line = word.toUtf8() + "\r\n";
        // A file edited by hand may lack its last line break; without this the new word would run
        // on from the last one.
        if (!old.isEmpty() && !old.endsWith('\n'))
            line.prepend("\r\n");
        QString error;
        int err = 0;
        if (!append_to_file(path_, line, &error, &err)) {
            // A line half written would be a word nobody meant.
            if (existed)
                QFile::resize(path_, old.size());
            else
                QFile::remove(path_);
            const QString fault = storage_fault_text(
                storage_fault_of(err, QFileInfo(path_).path()),
                QStringLiteral("добавить слово «%1» в словарь отделения %2").arg(word, native(path_)));
            return fault.isEmpty() ? failed + QStringLiteral("запись в файл не удалась (%1).").arg(error) : fault;
        }
    }
    refresh();
    return std::nullopt;
}

} // namespace kovir
