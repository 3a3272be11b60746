#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kovir {

// One cell of a report table: the text shown and printed, and for figures the number a spreadsheet gets.
struct ReportCell {
    QString text;
    std::optional<double> number;
    int decimals = 0; // above 0: a figure with decimals, though this one may have no value ("—")

    static ReportCell of_text(const QString& text) { return {text, std::nullopt, 0}; }
    static ReportCell count(qint64 value) { return {QString::number(value), double(value), 0}; }
    // One decimal with a comma, as a Russian reader writes it ("4,5"); nothing to divide by gives "—".
    static ReportCell average(qint64 total, qint64 over);

    bool operator==(const ReportCell&) const = default;
};

// A table as the dialog shows it, the spreadsheet holds it and the print lays it out.
struct ReportTable {
    QString title; // the sheet's name and the printed heading
    QStringList header;
    QList<QList<ReportCell>> rows;
    QStringList notes; // lines under the table
};

inline ReportCell ReportCell::average(qint64 total, qint64 over)
{
    if (over == 0)
        return {QStringLiteral("—"), std::nullopt, 1};
    const double value = double(total) / double(over);
    return {QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')), value, 1};
}

} // namespace kovir
