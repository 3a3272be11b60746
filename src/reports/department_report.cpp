/*
 * Builds the report's four tables from journal contents already read. department_report first gets
 * the monthly figures, which feed both the month table and the chart, and then tallies the
 * discharged by code once, so the class table and the frequent-code table rest on the same counts.
 * Codes are handled as indexes into JournalContents::codes until a row is written, and the ICD-10
 * directory is asked only for places and titles.
 */
#include "reports/department_report.h"

#include "icd10/directory.h"

#include <QMap>

#include <algorithm>

namespace kovir {

namespace {

const QString kNoCode = QStringLiteral("без шифра");
const QString kNotInDirectory = QStringLiteral("нет в МКБ-10");

ReportTable month_table(const std::vector<MonthFigures>& months)
{
    ReportTable table;
    table.title = QStringLiteral("По месяцам");
    table.header = {QStringLiteral("Месяц"), QStringLiteral("Поступило"), QStringLiteral("Выписано"),
                    QStringLiteral("Койко-дни"), QStringLiteral("Средний койко-день")};
    MonthFigures total;
    for (const MonthFigures& m : months) {
        table.rows.append({ReportCell::of_text(month_caption(m.year, m.month)), ReportCell::count(m.admitted),
                           ReportCell::count(m.discharged), ReportCell::count(m.bed_days),
                           ReportCell::average(m.bed_days, m.discharged)});
        total.admitted += m.admitted;
        total.discharged += m.discharged;
        total.bed_days += m.bed_days;
    }
    // The average is taken anew from the summed bed-days and discharges; averaging the monthly
    // averages would give a month with 2 discharged the same weight as one with 200.
    table.rows.append({ReportCell::of_text(QStringLiteral("Итого")), ReportCell::count(total.admitted),
                       ReportCell::count(total.discharged), ReportCell::count(total.bed_days),
                       ReportCell::average(total.bed_days, total.discharged)});
    table.notes = {bed_day_rule()};
    return table;
}

// The discharged of the period by code: how many had each code of JournalContents::codes, and none.
struct CodeCounts {
    std::vector<qint64> by_code;
    qint64 without_code = 0;
    qint64 total = 0;
};

CodeCounts count_codes(const JournalContents& contents, const QDate& from, const QDate& to)
{
    CodeCounts counts;
    // One zeroed slot for each entry of contents.codes, so a stay's code serves directly as the
    // index and must be below codes.size().
    counts.by_code.assign(std::size_t(contents.codes.size()), 0);
    for (const CountedStay& counted : contents.stays) {
        if (counted.stay.discharged < from || counted.stay.discharged > to)
            continue;
        ++counts.total;
        // A negative index means the stay has no code; total counts it all the same.
        if (counted.code < 0)
            ++counts.without_code;
        else
            ++counts.by_code[std::size_t(counted.code)];
    }
    return counts;
}

const QString kDischargedNote = QStringLiteral("Считаются больные, выписанные в выбранный период.");

ReportTable class_table(const JournalContents& contents, const CodeCounts& counts, const icd10::Directory* directory)
{
    ReportTable table;
    table.title = QStringLiteral("По классам МКБ-10");
    table.header = {QStringLiteral("Класс, блок"), QStringLiteral("Название"), QStringLiteral("Выписано")};
    // Records of the directory are numbered depth first, so their numbers give the tree's order.
    QMap<int, qint64> classes;
    // Class record to block record to count; a block key below zero gathers codes whose class is
    // known but whose block is not.
    QMap<int, QMap<int, qint64>> blocks;
    qint64 unplaced = 0;
    for (std::size_t code = 0; code < counts.by_code.size(); ++code) {
        const qint64 n = counts.by_code[code];
        if (n == 0)
            continue;
        const QString& text = contents.codes.at(qsizetype(code));
        // Without a directory every code takes the unplaced path, so the null pointer is not used
        // further down: classes stays empty and its loop does not run.
        const int class_record = directory ? directory->class_of(text) : -1;
        if (class_record < 0) {
            unplaced += n;
            continue;
        }
        classes[class_record] += n;
        blocks[class_record][directory->block_of(text)] += n;
    }
    for (auto c = classes.cbegin(); c != classes.cend(); ++c) {
        const icd10::Record& record = directory->record(c.key());
        table.rows.append({ReportCell::of_text(record.code.toString()), ReportCell::of_text(record.title.toString()),
                           ReportCell::count(c.value())});
        // Each class in classes was given an entry in blocks at the same step, so this finds one
        // and adds nothing.
        const QMap<int, qint64>& in_class = blocks[c.key()];
        for (auto b = in_class.cbegin(); b != in_class.cend(); ++b) {
            // These patients are already in the class row, so the block rows may add up to less
            // than their class.
            if (b.key() < 0)
                continue;
            const icd10::Record& block = directory->record(b.key());
            table.rows.append({ReportCell::of_text(QStringLiteral("    ") + block.code.toString()),
                               ReportCell::of_text(block.title.toString()), ReportCell::count(b.value())});
        }
    }
    if (unplaced > 0)
        table.rows.append(
            {ReportCell::of_text(QString()), ReportCell::of_text(kNotInDirectory), ReportCell::count(unplaced)});
    if (counts.without_code > 0)
        table.rows.append(
            {ReportCell::of_text(QString()), ReportCell::of_text(kNoCode), ReportCell::count(counts.without_code)});
    // Equals the class rows plus the two rows for unplaced and missing codes; block rows repeat
    // part of their class and must not be added in.
    table.rows.append(
        {ReportCell::of_text(QStringLiteral("Всего")), ReportCell::of_text(QString()), ReportCell::count(counts.total)});
    table.notes = {kDischargedNote};
    return table;
}

ReportTable top_code_table(const JournalContents& contents, const CodeCounts& counts, const icd10::Directory* directory)
{
    ReportTable table;
    table.title = QStringLiteral("Частые шифры");
    table.header = {QStringLiteral("Шифр"), QStringLiteral("Название"), QStringLiteral("Выписано")};
    std::vector<int> order;
    for (std::size_t code = 0; code < counts.by_code.size(); ++code) {
        if (counts.by_code[code] > 0)
            order.push_back(int(code));
    }
    // Equal counts fall back to the code's text, so the order and the cut at the last row shown do
    // not depend on how partial_sort treats ties.
    auto more_often = [&](int a, int b) {
        const qint64 na = counts.by_code[std::size_t(a)], nb = counts.by_code[std::size_t(b)];
        return na != nb ? na > nb : contents.codes.at(a) < contents.codes.at(b);
    };
    // Capping at order.size() keeps the middle iterator of partial_sort inside the vector when
    // fewer than kTopCodes codes occur.
    const std::size_t shown = std::min<std::size_t>(order.size(), kTopCodes);
    std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(shown), order.end(), more_often);
    for (std::size_t i = 0; i < shown; ++i) {
        const QString& code = contents.codes.at(order[i]);
        // A code the directory lacks keeps its row and count; only the title is replaced.
        const int record = directory ? directory->find(code) : -1;
        table.rows.append(
            {ReportCell::of_text(code),
             ReportCell::of_text(record >= 0 ? directory->record(record).title.toString() : kNotInDirectory),
             ReportCell::count(counts.by_code[std::size_t(order[i])])});
    }
    table.notes = {kDischargedNote};
    return table;
}

ReportTable unreadable_table(const JournalContents& contents)
{
    ReportTable table;
    table.title = QStringLiteral("Нечитаемые записи");
    table.header = {QStringLiteral("Строка"), QStringLiteral("Причина"), QStringLiteral("Текст")};
    for (const UnreadableEntry& entry : contents.unreadable)
        table.rows.append(
            {ReportCell::count(entry.line), ReportCell::of_text(entry.reason), ReportCell::of_text(entry.text)});
    table.notes = {QStringLiteral("Записей и строк, не вошедших в подсчёт: %1.").arg(contents.unreadable_count)};
    // The list may hold fewer entries than were counted; the second note then says how many are
    // listed.
    if (contents.unreadable_count > qint64(contents.unreadable.size()))
        table.notes << QStringLiteral("Показаны первые %1.").arg(contents.unreadable.size());
    return table;
}

} // namespace

// month must be 1 to 12, as it indexes the name table unchecked.
QString month_caption(int year, int month)
{
    static const char* const kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                          "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    return QString::fromUtf8(kMonths[month - 1]) + QLatin1Char(' ') + QString::number(year);
}

// contents must come from one reading, since the stays' codes are indexes into its own code list.
// If from is later than to, no stay passes count_codes and the class table is left with just its
// zero total.
DepartmentReport department_report(const JournalContents& contents, const icd10::Directory* directory, const QDate& from,
                                   const QDate& to)
{
    DepartmentReport report;
    report.from = from;
    report.to = to;
    report.months = month_figures(contents.stays, from, to);
    report.by_month = month_table(report.months);
    const CodeCounts counts = count_codes(contents, from, to);
    report.by_class = class_table(contents, counts, directory);
    report.top_codes = top_code_table(contents, counts, directory);
    report.unreadable = unreadable_table(contents);
    return report;
}

} // namespace kovir
