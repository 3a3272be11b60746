/*
 * Sorts what the parser finds into one JournalContents. An entry whose two dates read and stand in
 * order becomes a counted stay with its code from the coder; an entry that fails a check, and a
 * stray line, goes to add_unreadable() with its reason. take() hands the result over by moving it
 * out, so it comes last, after the whole reading.
 */
#include "reports/journal_contents.h"

#include "records/text_file.h"
#include "reports/journal_dates.h"

namespace kovir {

namespace {

// Why a stay date does not count, or nothing when it does.
QString date_fault(QByteArrayView typed, const std::optional<JournalDate>& read, const QString& what)
{
    if (read)
        return {};
    // Empty or all spaces means no date was typed; any other text, such as "31.02.06", was typed
    // but does not read.
    bool blank = true;
    for (char c : typed)
        blank = blank && c == ' ';
    return blank ? QStringLiteral("нет даты %1").arg(what) : QStringLiteral("дата %1 не читается").arg(what);
}

} // namespace

CountedStay counted_stay(const Stay& stay, int code)
{
    return {stay, code, month_number(stay.admitted.year(), stay.admitted.month()),
            month_number(stay.discharged.year(), stay.discharged.month())};
}

void ContentsCollector::header(qint64, QByteArrayView)
{
    ++contents_.header_blocks;
}

void ContentsCollector::entry(const JournalRecord& record)
{
    ++contents_.entries;
    // Tested before the dates, because a cut date can still read: "12.03.2006" torn after
    // "12.03.20" would pass as one with a two-digit year.
    if (record.torn) {
        add_unreadable(record.line, QStringLiteral("запись оборвана в конце журнала"), record.line_a, record.line_b);
        return;
    }
    if (!record.has_stay_line) {
        add_unreadable(record.line, QStringLiteral("нет строки «Находился в отделении с … по …»"), record.line_a);
        return;
    }
    const std::optional<JournalDate> admitted = read_journal_date_and_month(record.admitted, today_);
    const std::optional<JournalDate> discharged = read_journal_date_and_month(record.discharged, today_);
    if (!admitted || !discharged) {
        QStringList faults;
        for (const QString& fault : {date_fault(record.admitted, admitted, QStringLiteral("поступления")),
                                     date_fault(record.discharged, discharged, QStringLiteral("выписки"))}) {
            if (!fault.isEmpty())
                faults << fault;
        }
        add_unreadable(record.line, faults.join(QStringLiteral("; ")), record.line_a, record.line_b);
        return;
    }
    // Both dates on the same day are in order and count.
    if (discharged->date < admitted->date) {
        add_unreadable(record.line, QStringLiteral("дата выписки раньше даты поступления"), record.line_a,
                       record.line_b);
        return;
    }
    contents_.stays.push_back(
        {{admitted->date, discharged->date}, coder_.code_of(record), admitted->month, discharged->month});
}

void ContentsCollector::stray(qint64 line, QByteArrayView text, StrayLine kind)
{
    switch (kind) {
    case StrayLine::Foreign:
        add_unreadable(line, QStringLiteral("строка не из журнала"), text);
        break;
    case StrayLine::StayWithoutEntry:
        add_unreadable(line, QStringLiteral("строка пребывания без записи больного"), text);
        break;
    case StrayLine::Torn:
        add_unreadable(line, QStringLiteral("строка оборвана в конце журнала"), text);
        break;
    }
}

void ContentsCollector::add_unreadable(qint64 line, const QString& reason, QByteArrayView first, QByteArrayView second)
{
    // The count goes up before the early return, so the 10,001st item is counted but neither
    // decoded nor kept.
    if (contents_.unreadable_count++ >= JournalContents::kMaxListedUnreadable)
        return;
    QString text = decoder_.decode(first);
    if (!second.isEmpty())
        text += QStringLiteral(" / ") + decoder_.decode(second);
    contents_.unreadable.push_back({line, reason, one_line(text)});
}

JournalContents ContentsCollector::take()
{
    // The stays hold indexes into this list, which grows while entries are coded, so it is copied
    // only now.
    contents_.codes = coder_.codes();
    return std::move(contents_);
}

} // namespace kovir
