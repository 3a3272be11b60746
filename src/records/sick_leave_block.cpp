/*
 * Builds the end of the document as one string, adding the sick-leave pieces in a fixed order. The
 * certificate number decides for all of them: without it, dates and a КЭК number are left out even
 * when they are filled in.
 */
#include "records/sick_leave_block.h"

#include "app/current_case.h"
#include "app/dates.h"

#include <optional>

namespace kovir {

namespace {

// An optional that holds an invalid QDate counts as unset, so its piece is dropped.
bool is_set(const std::optional<QDate>& date)
{
    return date.has_value() && date->isValid();
}

} // namespace

QString sick_leave_block(const CurrentCase& c)
{
    QString t = QStringLiteral("\r\n");
    if (c.sick_leave_number.isEmpty())
        return t;
    t += kSickLeaveLead + c.sick_leave_number + QStringLiteral(" ");
    // Pieces bring their own spaces, so two may meet: number 12 with a start date begins "Б/л  №
    // 12  с ".
    if (is_set(c.sick_leave_from))
        t += QStringLiteral(" с ") + short_date(*c.sick_leave_from) + QStringLiteral(" ");
    if (is_set(c.sick_leave_to))
        t += QStringLiteral(" по ") + short_date(*c.sick_leave_to) + QStringLiteral(" ");
    if (is_set(c.extend_to))
        t += QStringLiteral("продлить по  ") + short_date(*c.extend_to) + QStringLiteral(" ");
    if (is_set(c.pay_to))
        t += QStringLiteral(" оплатить по ") + short_date(*c.pay_to) + QStringLiteral(" ");
    if (is_set(c.attend_date))
        t += QStringLiteral("с явкой в поликлинику  ") + short_date(*c.attend_date) + QStringLiteral(" ");
    if (!c.kek_number.isEmpty())
        t += QStringLiteral(" КЭК №  ") + c.kek_number + QStringLiteral(" ");
    if (is_set(c.kek_date))
        t += QStringLiteral("от ") + short_date(*c.kek_date);
    return t;
}

} // namespace kovir
