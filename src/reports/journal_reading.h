#pragma once

#include "reports/journal_contents.h"
#include "reports/journal_reader.h"

#include <QDate>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace kovir {

namespace icd10 {
class Directory;
}

struct JournalReading {
    JournalReadOutcome outcome = JournalReadOutcome::Done;
    JournalContents contents;
    QString error; // when Failed: what to tell the user
};

// The report's reading of the journal, made to run on a worker thread: streams the journal, takes
// each entry's code from its protocol or its diagnosis, and keeps what the tables need. progress
// gets the share read so far, 0 to 1000; cancel stops it between two pieces of the file. The
// journal and the protocols are only read. directory may be null: entries then get codes from
// their protocols alone.
JournalReading read_department_journal(const QString& journal_path, const QString& protocol_dir,
                                       std::shared_ptr<const icd10::Directory> directory, const QDate& today,
                                       const std::function<void(int per_mille)>& progress,
                                       const std::atomic<bool>& cancel);

} // namespace kovir
