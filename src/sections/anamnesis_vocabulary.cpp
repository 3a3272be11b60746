#include "sections/anamnesis_vocabulary.h"

namespace kovir {

const QStringList& illness_duration_units()
{
    static const QStringList items{QStringLiteral("часов"), QStringLiteral("дней"), QStringLiteral("месяцев"),
                                   QStringLiteral("лет")};
    return items;
}

const QStringList& illness_onsets()
{
    static const QStringList items{QStringLiteral("постепенное"), QStringLiteral("острое")};
    return items;
}

QString default_illness_onset()
{
    return QStringLiteral("постепенное");
}

const QStringList& exacerbation_units()
{
    static const QStringList items{QStringLiteral("дней"), QStringLiteral("месяцев"), QStringLiteral("лет")};
    return items;
}

QString default_operation_day()
{
    return QStringLiteral("01");
}

const QStringList& operation_months()
{
    static const QStringList items{QStringLiteral("январь"),  QStringLiteral("февраль"), QStringLiteral("март"),
                                   QStringLiteral("апрель"),  QStringLiteral("май"),     QStringLiteral("июнь"),
                                   QStringLiteral("июль"),    QStringLiteral("август"),  QStringLiteral("сентябрь"),
                                   QStringLiteral("октябрь"), QStringLiteral("ноябрь"),  QStringLiteral("декабрь")};
    return items;
}

QString default_operation_month()
{
    return QStringLiteral("апреля");
}

QString default_operation_year()
{
    return QStringLiteral("00");
}

} // namespace kovir
