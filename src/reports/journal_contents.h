#pragma once

#include "reports/bed_days.h"
#include "reports/journal_reader.h"

#include <QDate>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <optional>
#include <vector>

namespace kovir {

// What the report keeps of one reading of the journal: every stay it can count, with its ICD-10
// code, and every entry or line it cannot, with the reason. Small enough to keep for a 50 MB
// journal, so a change of the period needs no second reading.
struct CountedStay {
    Stay stay;
    int code = -1; // into JournalContents::codes; -1: "без шифра"
    int admitted_month = 0; // the months of the two dates as month_number gives them
    int discharged_month = 0;
};
CountedStay counted_stay(const Stay& stay, int code = -1);

struct UnreadableEntry {
    qint64 line = 0;
    QString reason;
    QString text; // the entry's lines as the journal has them, " / " between them

    bool operator==(const UnreadableEntry&) const = default;
};

struct JournalContents {
    std::vector<CountedStay> stays;
    QStringList codes; // each code once, as the directory spells it when it knows it
    std::vector<UnreadableEntry> unreadable; // the first kMaxListedUnreadable of them
    qint64 unreadable_count = 0; // all of them
    int header_blocks = 0;
    qint64 entries = 0;

    // A damaged file can hold a million stray lines; the list keeps this many and counts the rest.
    static constexpr qsizetype kMaxListedUnreadable = 10000;
};

// Gives an entry its ICD-10 code, or none, as a number: each code is told once.
class EntryCoder {
public:
    virtual ~EntryCoder() = default;
    // The number of the entry's code in codes(), or -1 for none.
    virtual int code_of(const JournalRecord& record) = 0;
    // Every code given so far, each once, in the order of their numbers.
    virtual const QStringList& codes() const = 0;
};

// Turns what the reader finds into JournalContents. today decides the century of two-digit years.
class ContentsCollector : public JournalSink {
public:
    ContentsCollector(EntryCoder& coder, const QDate& today) : coder_(coder), today_(today) { }

    void header(qint64 line, QByteArrayView date) override;
    void entry(const JournalRecord& record) override;
    void stray(qint64 line, QByteArrayView text, StrayLine kind) override;

    JournalContents take();

private:
    void add_unreadable(qint64 line, const QString& reason, QByteArrayView first, QByteArrayView second = {});

    EntryCoder& coder_;
    const QDate today_;
    JournalContents contents_;
    QStringDecoder decoder_{"windows-1251"};
};

} // namespace kovir
