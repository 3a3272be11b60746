/*
 * Opens the journal, lists the protocol folder and streams the file through a collector that works
 * with an entry coder built on that listing. The result holds contents when the outcome is Done
 * and an error text when it is Failed; with any other outcome both stay empty, so callers must
 * look at the outcome first.
 */
#include "reports/journal_reading.h"

#include "reports/entry_code.h"
#include "reports/protocol_folder.h"

#include <QDir>
#include <QFile>

namespace kovir {

JournalReading read_department_journal(const QString& journal_path, const QString& protocol_dir,
                                       std::shared_ptr<const icd10::Directory> directory, const QDate& today,
                                       const std::function<void(int per_mille)>& progress,
                                       const std::atomic<bool>& cancel)
{
    JournalReading reading;
    QFile journal(journal_path);
    if (!journal.exists()) {
        reading.outcome = JournalReadOutcome::Failed;
        reading.error = QStringLiteral("Журнал отсутствует: %1").arg(QDir::toNativeSeparators(journal_path));
        return reading;
    }
    if (!journal.open(QIODevice::ReadOnly)) {
        reading.outcome = JournalReadOutcome::Failed;
        reading.error = QStringLiteral("Не удалось открыть журнал %1: %2")
                            .arg(QDir::toNativeSeparators(journal_path), journal.errorString());
        return reading;
    }
    // Folder, coder and collector are declared in order of use, so each is destroyed only after
    // the one built on it.
    const ProtocolFolder protocols(protocol_dir);
    JournalEntryCoder coder(protocols, std::move(directory), today);
    ContentsCollector collector(coder, today);
    // At least 1, because the progress callback divides by it and the journal may be empty.
    const qint64 size = std::max<qint64>(journal.size(), 1);
    reading.outcome = read_journal(
        journal, collector,
        [&](qint64 read) {
            // 3,000 of 8,000 bytes gives 375; the cap holds the figure at 1000 should the file
            // grow while it is read.
            if (progress)
                progress(int(std::min<qint64>(1000, read * 1000 / size)));
        },
        &cancel);
    if (reading.outcome == JournalReadOutcome::Failed)
        reading.error = QStringLiteral("Не удалось прочитать журнал %1: %2")
                            .arg(QDir::toNativeSeparators(journal_path), journal.errorString());
    else if (reading.outcome == JournalReadOutcome::Done)
        reading.contents = collector.take();
    return reading;
}

} // namespace kovir
