#include "app/complaint_phrasing.h"

namespace kovir {

QString complaint_phrase(const QString& item, bool is_epicrisis, int clicks)
{
    const QString none = QStringLiteral("жалоб нет");
    if (is_epicrisis) {
        if (item == none)
            return QStringLiteral("\r\nПри поступлении жалоб не предъявлял(а).");
        if (clicks == 1)
            return QStringLiteral("\r\n") + kComplaintsLeadIn + item + QStringLiteral("; ");
        return QLatin1Char(' ') + item + QStringLiteral("; ");
    }
    // The order matters: "жалобы прежние" and "жалоб нет" win over the lead-in of the first pick.
    if (item == QStringLiteral("жалобы прежние"))
        return QStringLiteral("Жалобы прежние.");
    if (item == none)
        return QStringLiteral("Жалоб нет.");
    if (clicks == 1)
        return QStringLiteral("Жалобы на ") + item + QStringLiteral("; ");
    // "Данные симптомы" is closed by the frequency or intensity picked next.
    if (item == QStringLiteral("Данные симптомы"))
        return QLatin1Char(' ') + item + QLatin1Char(' ');
    return QLatin1Char(' ') + item + QStringLiteral("; ");
}

} // namespace kovir
