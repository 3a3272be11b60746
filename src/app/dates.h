#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace kovir {

// A typed date: day.month.year, "." as separator, one or two digits for day and month,
// two or four for the year (00-29 are 2000s, 30-99 1900s). Anything else, 31.02.06 included, is no date.
std::optional<QDate> parse_typed_date(const QString& text);
inline bool is_valid_typed_date(const QString& text)
{
    return parse_typed_date(text).has_value();
}

// The short date form dd.mm.yyyy, whatever the system locale.
QString short_date(const QDate& date);

} // namespace kovir
