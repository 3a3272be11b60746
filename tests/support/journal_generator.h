#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

namespace kovir::test {

// A department journal of many entries written by the program's own registration texts, with the
// protocols of some of them, and what each entry is: for tests and benchmarks that count.
struct GeneratedEntry {
    QDate admitted;
    QDate discharged;
    bool readable = true; // false: its discharge date is one no calendar has
    QString code; // the code the report must find for it; empty: "без шифра"
};

struct GeneratedJournal {
    QByteArray journal; // Windows-1251, CR LF
    QList<QPair<QString, QByteArray>> protocols; // file name, bytes
    std::vector<GeneratedEntry> entries;
    QDate first_day;
    QDate last_day;
};

// entries entries over 2024 to mid 2026, the journal restarted once half way with the question's
// header. Every protocol_every-th entry gets a protocol with a code line (0: none); every
// unreadable_every-th entry a discharge date that cannot be read (0: none).
GeneratedJournal generate_journal(int entries, int protocol_every, int unreadable_every, unsigned seed = 2026);

// Writes "Док/Журнал.txt" and "Док/Прот" under data_folder; false when something was not written.
bool write_generated(const GeneratedJournal& generated, const QString& data_folder);

// The day the generated journals are read on: it decides the century of their two-digit years.
inline QDate generated_reading_day()
{
    return QDate(2026, 12, 22);
}

} // namespace kovir::test
