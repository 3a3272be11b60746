#include "reports/journal_contents.h"

#include "records/text_file.h"
#include "reports/journal_dates.h"

namespace kovir {

namespace {

// Why a stay date does not count, or nothing when it does.
QString date_fault(QByteArrayView typed, const std::optional<QDate>& read, const QString& what)
{
    if (read)
        return {};
    bool blank = true;
    for (char c : typed)
        blank = blank && c == ' ';
    return blank ? QStringLiteral("нет даты %1").arg(what) : QStringLiteral("дата %1 не читается").arg(what);
}

} // namespace

void ContentsCollector::header(qint64, QByteArrayView)
{
    ++contents_.header_blocks;
}

void ContentsCollector::entry(const JournalRecord& record)
{
    ++contents_.entries;
    if (record.torn) {
        add_unreadable(record.line, QStringLiteral("запись оборвана в конце журнала"), record.line_a, record.line_b);
        return;
    }
    if (!record.has_stay_line) {
        add_unreadable(record.line, QStringLiteral("нет строки «Находился в отделении с … по …»"), record.line_a);
        return;
    }
    const std::optional<QDate> admitted = read_journal_date(record.admitted, today_);
    const std::optional<QDate> discharged = read_journal_date(record.discharged, today_);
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
    if (*discharged < *admitted) {
        add_unreadable(record.line, QStringLiteral("дата выписки раньше даты поступления"), record.line_a, record.line_b);
        return;
    }
    const std::optional<QString> code = coder_.code_of(record, read_journal_date(record.registered, today_));
    contents_.stays.push_back({{*admitted, *discharged}, code ? code_index(*code) : -1});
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
    if (contents_.unreadable_count++ >= JournalContents::kMaxListedUnreadable)
        return;
    QString text = decoder_.decode(first);
    if (!second.isEmpty())
        text += QStringLiteral(" / ") + decoder_.decode(second);
    contents_.unreadable.push_back({line, reason, one_line(text)});
}

int ContentsCollector::code_index(const QString& code)
{
    const auto found = code_indexes_.constFind(code);
    if (found != code_indexes_.constEnd())
        return *found;
    const int index = int(contents_.codes.size());
    contents_.codes << code;
    code_indexes_.insert(code, index);
    return index;
}

} // namespace kovir
