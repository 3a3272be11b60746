/*
 * Reads typed dates strictly and writes dates in one fixed form.
 */
#include "app/dates.h"

#include <QRegularExpression>

namespace kovir {

std::optional<QDate> parse_typed_date(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // The length decides, not the value: "06" becomes 2006 and "85" becomes 1985, but "0085" stays
    // the year 85.
    if (m.capturedLength(3) == 2)
        year += year < 30 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString short_date(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace kovir
