#include "records/journal.h"

#include "app/current_case.h"
#include "app/dates.h"
#include "records/text_file.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace kovir {

namespace {

// The Latin "c" (0x63) before the date is the journal's own, not the Cyrillic "с".
const QString kHeaderTitle = QStringLiteral("Журнал дерматологического отделения c ");
const QString kHeaderRule
    = QStringLiteral("*========----=====----====----====----====----====-----======----====----====-----======*");
const QString kQuestionHeaderRule = QStringLiteral("========----=====----====----====----====----====-----======");
const QString kAfterBirthDate = QStringLiteral(" г/р  И/б № ");
constexpr qint64 kDayReadBytes = 4 * 1024 * 1024;

// The length of line A's number and ". ", or 0 when the line is no line A.
qsizetype entry_prefix(const QByteArray& line)
{
    qsizetype digits = 0;
    while (digits < line.size() && line.at(digits) >= '0' && line.at(digits) <= '9')
        ++digits;
    if (digits == 0 || !line.mid(digits).startsWith(". "))
        return 0;
    return digits + 2;
}

} // namespace

QStringList journal_header(const QDate& date, bool from_question)
{
    const QString title = kHeaderTitle + short_date(date);
    if (from_question)
        return {QString(), QString(), title, kQuestionHeaderRule, QString()};
    return {title, kHeaderRule, QString()};
}

// Every field is kept to one line: a name pasted with a line break would otherwise forge an entry.
QStringList journal_entry(qint64 number, const QDate& date, const CurrentCase& c)
{
    return {
        one_line(QString::number(number) + QStringLiteral(". ") + short_date(date) + QStringLiteral("  ")
                 + c.patient_name + QStringLiteral(" ") + c.birth_date + QStringLiteral(" г/р  ")
                 + QStringLiteral("И/б № ") + c.case_number + QStringLiteral(" Диагноз: ") + c.diagnosis),
        one_line(QStringLiteral("Находился в отделении с ") + c.admission_date + QStringLiteral(" по ")
                 + c.discharge_date),
    };
}

QString journal_form(const QString& field)
{
    return decode_cp1251(encode_cp1251(one_line(field)));
}

QString journal_head(const QString& patient_name, const QString& birth_date)
{
    return journal_form(patient_name) + QLatin1Char(' ') + journal_form(birth_date);
}

std::optional<qint64> parse_entry_counter(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

std::optional<qint64> last_entry_number(const QByteArray& tail, bool whole_file)
{
    std::optional<qint64> highest;
    const QList<QByteArray> lines = tail.split('\n');
    for (qsizetype i = whole_file ? 0 : 1; i < lines.size(); ++i) {
        // Line A: the number, ". ", the date. Digits are the same bytes in Windows-1251.
        const QByteArray& line = lines.at(i);
        const qsizetype prefix = entry_prefix(line);
        if (prefix == 0)
            continue;
        bool ok = false;
        qint64 n = line.left(prefix - 2).toLongLong(&ok);
        if (!ok)
            n = std::numeric_limits<qint64>::max();
        if (!highest || n > *highest)
            highest = n;
    }
    return highest;
}

std::optional<qint64> next_entry_number(std::optional<qint64> stored, std::optional<qint64> in_journal)
{
    const qint64 last = std::max(stored.value_or(0), in_journal.value_or(0));
    if (last == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return last + 1;
}

JournalEnd read_journal_end(const QString& path, const QDate& day, qint64 first_read)
{
    JournalEnd end;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return end;
    const qint64 size = file.size();
    const QByteArray day_prefix = encode_cp1251(short_date(day) + QStringLiteral("  "));
    // Each pass reads twice as far back: a single entry may be longer than any first guess.
    for (qint64 wanted = std::min(std::max<qint64>(first_read, 1), size);; wanted = std::min(wanted * 2, size)) {
        const bool whole_file = wanted >= size;
        QByteArray tail;
        if (file.seek(size - wanted))
            tail = file.read(wanted);
        if (tail.size() != wanted)
            return {};
        QList<QByteArray> lines = tail.split('\n');
        if (!whole_file)
            lines.removeFirst(); // it may start inside a line
        end = {};
        bool before_the_day = false;
        for (QByteArray& line : lines) {
            const qsizetype prefix = entry_prefix(line);
            if (prefix == 0)
                continue;
            if (line.endsWith('\r'))
                line.chop(1);
            if (!line.mid(prefix).startsWith(day_prefix)) {
                before_the_day = true;
                end.heads_of_day.clear(); // a day's entries are those after the last entry of another day
                continue;
            }
            const QString rest = decode_cp1251(line.mid(prefix + day_prefix.size()));
            const qsizetype birth_end = rest.indexOf(kAfterBirthDate);
            end.heads_of_day << (birth_end < 0 ? rest : rest.left(birth_end));
        }
        end.last_number = last_entry_number(tail, whole_file);
        // The day's entries are looked for so far back at most: a day of a department is a few
        // kilobytes, and a journal without earlier days need not be read whole at every registration.
        const bool day_seen = before_the_day || wanted >= kDayReadBytes;
        if (whole_file || (end.last_number && day_seen))
            return end;
    }
}

} // namespace kovir
