/*
 * Builds a journal in memory from seeded random dates and fixed diagnosis tables, and puts it on
 * disk in a separate step. generate_journal plans the stays, sorts them by registration day and
 * renders them through the registration functions, recording beside each text what a reader should
 * find in it. One seeded generator supplies the chance, so the order of its draws is part of the
 * result. write_generated takes the finished bytes and draws nothing.
 */
#include "journal_generator.h"

#include "app/current_case.h"
#include "records/epicrisis_header.h"
#include "records/registration.h"
#include "records/text_file.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <random>

namespace kovir::test {

namespace {

struct Diagnosis {
    const char* text;
    const char* code; // what the title gives, or nullptr
};

// Directory titles exactly, and texts no code has.
const Diagnosis kDiagnoses[] = {
    {"Чесотка", "B86"},
    {"Псориаз обыкновенный", "L40.0"},
    {"Атопический дерматит неуточненный", "L20.9"},
    {"Микоз стоп", "B35.3"},
    {"Псориаз, прогрессирующая стадия", nullptr},
    {"Экзема кистей", nullptr},
};

struct ProtocolCode {
    const char* typed;
    const char* code;
};

// As doctors type them in the patient dialog: "Д40.0" with the Russian layout still on is L40.0.
const ProtocolCode kProtocolCodes[] = {
    {"L40.0", "L40.0"}, {"Д40.0", "L40.0"}, {"L20.8", "L20.8"}, {"A51.0", "A51.0"}, {"l63.9", "L63.9"},
};

// The three ways doctors type a date.
QString typed(const QDate& date, int form)
{
    // The form follows the entry's index, so the spellings rotate: 5 March 2024 becomes "5.3.24",
    // "05.03.2024" or "05.03.24".
    switch (form % 3) {
    case 0:
        return date.toString(QStringLiteral("d.M.yy"));
    case 1:
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return date.toString(QStringLiteral("dd.MM.yy"));
    }
}

struct Planned {
    QDate admitted;
    QDate discharged;
    QDate registered;
};

} // namespace

GeneratedJournal generate_journal(int entries, int protocol_every, int unreadable_every, unsigned seed)
{
    // The standard fixes mt19937's output, so raw draws reduced by % plan the same stays with any
    // standard library; a distribution would not promise that.
    std::mt19937 random(seed);
    const QDate first(2024, 1, 1);
    // 911 days, so the latest admission is 29 June 2026; with 30 days of stay and 2 more until
    // registration, no entry is dated after 31 July.
    const int span = int(first.daysTo(QDate(2026, 6, 30)));
    std::vector<Planned> planned(static_cast<std::size_t>(entries));
    for (Planned& p : planned) {
        p.admitted = first.addDays(int(random() % unsigned(span)));
        // Most stay one to three weeks; some come and go the same day.
        const int length = random() % 10 == 0 ? 0 : int(random() % 30) + 1;
        p.discharged = p.admitted.addDays(length);
        p.registered = p.discharged.addDays(int(random() % 3));
    }
    // Stable, so entries registered on one day keep the order they were drawn in.
    std::stable_sort(planned.begin(), planned.end(),
                     [](const Planned& a, const Planned& b) { return a.registered < b.registered; });

    GeneratedJournal out;
    out.entries.reserve(std::size_t(entries));
    QStringList lines;
    qint64 number = 0;
    for (int i = 0; i < entries; ++i) {
        const Planned& p = planned[std::size_t(i)];
        // With 10 entries, headers come before i = 0 and i = 5 and numbering restarts at 1 after
        // both, while the case number goes on counting. With one entry both conditions meet at i =
        // 0 and give a single header.
        if (i == 0 || i == entries / 2) {
            lines += journal_header(p.registered, i != 0);
            number = 0;
        }
        CurrentCase c;
        // Every 50th name was pasted with a line break, which registration keeps to one line.
        c.patient_name = (i % 50 == 7 ? QStringLiteral("Петров\r\nП.П. %1") : QStringLiteral("Иванов И.И. %1")).arg(i);
        c.birth_date = QStringLiteral("05.03.71");
        c.case_number = QString::number(i + 1);
        const Diagnosis& diagnosis = kDiagnoses[random() % std::size(kDiagnoses)];
        c.diagnosis = QString::fromUtf8(diagnosis.text);
        c.admission_date = typed(p.admitted, i);
        // The zero test comes first and keeps % from dividing by zero. With 4, entries 3, 7 and 11
        // are the unreadable ones.
        const bool readable = unreadable_every == 0 || i % unreadable_every != unreadable_every - 1;
        // The form is one step on from the admission's, so an entry mixes two spellings.
        c.discharge_date = readable ? typed(p.discharged, i + 1) : QStringLiteral("31.02.06");
        GeneratedEntry entry{p.admitted, p.discharged, readable,
                             diagnosis.code ? QString::fromUtf8(diagnosis.code) : QString()};
        // The protocol's code replaces the one expected from the title: c gets it as typed,
        // entry.code as it must be read.
        if (protocol_every > 0 && i % protocol_every == 0) {
            const ProtocolCode& code = kProtocolCodes[random() % std::size(kProtocolCodes)];
            c.icd_code = QString::fromUtf8(code.typed);
            entry.code = QString::fromUtf8(code.code);
            out.protocols.append({protocol_file_name(c.patient_name, p.registered),
                                  protocol_bytes(epicrisis_header(c) + QStringLiteral("\r\nЖалобы на зуд."))});
        }
        lines += journal_entry(++number, p.registered, c);
        out.entries.push_back(entry);
    }
    out.journal = encode_lines(lines);
    out.first_day = first;
    out.last_day = QDate(2026, 12, 31);
    return out;
}

bool write_generated(const GeneratedJournal& generated, const QString& data_folder)
{
    const QDir doc(QDir(data_folder).filePath(QStringLiteral("Док")));
    if (!QDir().mkpath(doc.filePath(QStringLiteral("Прот"))))
        return false;
    QFile journal(doc.filePath(QStringLiteral("Журнал.txt")));
    // Comparing the count also catches a short write. A failure here or below leaves the files
    // written so far in place.
    if (!journal.open(QIODevice::WriteOnly) || journal.write(generated.journal) != generated.journal.size())
        return false;
    const QDir protocols(doc.filePath(QStringLiteral("Прот")));
    for (const auto& [name, bytes] : generated.protocols) {
        QFile file(protocols.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace kovir::test
