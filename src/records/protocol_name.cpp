#include "records/protocol_name.h"

#include "app/dates.h"
#include "records/journal.h"
#include "records/text_file.h"
#include "store/atomic_file.h"

#include <QFile>

namespace kovir {

namespace {

// Room kept in every name for the number of a day's second to ninety-ninth namesake.
const QString kWidestUsualNumber = QStringLiteral(" (99)");

qsizetype bytes_of(const QString& text)
{
    return QFile::encodeName(text).size();
}

// Cuts the name part so that it takes at most room_bytes, never inside a surrogate pair.
QString fitted(const QString& part, qsizetype room_bytes)
{
    if (bytes_of(part) <= room_bytes)
        return part;
    QString cut;
    qsizetype used = 0;
    for (qsizetype i = 0; i < part.size();) {
        const qsizetype len = (part.at(i).isHighSurrogate() && i + 1 < part.size()) ? 2 : 1;
        const qsizetype bytes = bytes_of(part.mid(i, len));
        if (used + bytes > room_bytes)
            break;
        cut += part.mid(i, len);
        used += bytes;
        i += len;
    }
    return cut;
}

QString date_part(const QDate& date)
{
    return QLatin1Char(' ') + short_date(date).replace(QLatin1Char('.'), QLatin1Char('_'));
}

// What the name part may take: the whole name less the date, ".txt", the widest usual number
// and the suffix of the temporary that the protocol is written to first.
qsizetype name_room(const QDate& date)
{
    return kMaxFileNameBytes - kTemporarySuffixBytes
        - bytes_of(date_part(date) + kWidestUsualNumber + QStringLiteral(".txt"));
}

} // namespace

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

QString protocol_file_name(const QString& patient_name, const QDate& date, int number_of_day)
{
    const QString number = number_of_day > 1 ? QStringLiteral(" (%1)").arg(number_of_day) : QString();
    const qsizetype wider = std::max<qsizetype>(0, bytes_of(number) - bytes_of(kWidestUsualNumber));
    const QString part = fitted(file_name_part(patient_name), name_room(date) - wider);
    return part + date_part(date) + number + QStringLiteral(".txt");
}

int protocol_number_of_day(const QString& patient_name, const QString& birth_date, const QStringList& heads_of_day)
{
    // The journal holds the names in Windows-1251, so they are compared as it holds them: two names
    // that differ only by characters it cannot hold count as one (at worst a needless number).
    const QDate any_day(2000, 1, 1);
    const qsizetype room = name_room(any_day);
    const QString own_part = file_name_part(patient_name);
    const bool cut = fitted(own_part, room) != own_part;
    const QString own_name = journal_form(patient_name);
    const QString own_key = fitted(file_name_part(own_name), room);
    const QString own_head = journal_head(patient_name, birth_date);
    // A head is "<name> <birth date>"; the name ends at a space that the key's length tells.
    auto same_file_name = [&](const QString& head) {
        if (cut)
            return fitted(file_name_part(head), room) == own_key;
        const qsizetype n = own_key.size();
        return head.size() > n && head.at(n) == QLatin1Char(' ') && file_name_part(head.left(n)) == own_key;
    };
    QStringList namesakes;
    for (const QString& head : heads_of_day) {
        if (head != own_head && !same_file_name(head))
            continue;
        if (!namesakes.contains(head))
            namesakes << head;
        if (head == own_head)
            return int(namesakes.size());
    }
    return int(namesakes.size()) + 1;
}

namespace {

bool all_digits(QStringView text, qsizetype from, qsizetype count)
{
    if (from < 0 || from + count > text.size())
        return false;
    for (qsizetype i = from; i < from + count; ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

int number_at(QStringView text, qsizetype from, qsizetype count)
{
    return text.mid(from, count).toInt();
}

} // namespace

bool is_protocol_name(const QString& file_name)
{
    return file_name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
}

// By hand rather than by a regular expression: a first build parses every name of the archive.
ProtocolName parse_protocol_name(const QString& file_name)
{
    ProtocolName parsed;
    const QStringView name(file_name);
    qsizetype end = is_protocol_name(file_name) ? name.size() - 4 : -1;
    // " (2)" and the like before the extension
    if (end > 0 && name[end - 1] == u')') {
        const qsizetype open = name.lastIndexOf(u'(', end - 1);
        if (open > 1 && end - open > 2 && name[open - 1] == u' ' && all_digits(name, open + 1, end - 2 - open))
            end = open - 1;
    }
    const qsizetype start = end - 10; // "dd_mm_yyyy"
    if (start >= 1 && name[start - 1] == u' ' && all_digits(name, start, 2) && name[start + 2] == u'_'
        && all_digits(name, start + 3, 2) && name[start + 5] == u'_' && all_digits(name, start + 6, 4)) {
        const QDate date(number_at(name, start + 6, 4), number_at(name, start + 3, 2), number_at(name, start, 2));
        if (date.isValid()) {
            parsed.patient = name.first(start - 1).toString();
            parsed.date = date;
            return parsed;
        }
    }
    parsed.patient = is_protocol_name(file_name) ? file_name.chopped(4) : file_name;
    return parsed;
}

} // namespace kovir
