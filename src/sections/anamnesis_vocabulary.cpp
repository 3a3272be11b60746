#include "sections/anamnesis_vocabulary.h"

namespace kovir {

namespace {

QStringList two_digits(int first, int last)
{
    QStringList items;
    for (int n = first; n <= last; ++n)
        items << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return items;
}

} // namespace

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

QString default_illness_onset() { return QStringLiteral("постепенное"); }

const QStringList& exacerbation_units()
{
    static const QStringList items{QStringLiteral("дней"), QStringLiteral("месяцев"), QStringLiteral("лет")};
    return items;
}

const QStringList& operation_days()
{
    static const QStringList items = two_digits(1, 31);
    return items;
}

QString default_operation_day() { return QStringLiteral("01"); }

const QStringList& operation_months()
{
    static const QStringList items{
        QStringLiteral("январь"), QStringLiteral("февраль"), QStringLiteral("март"),
        QStringLiteral("апрель"), QStringLiteral("май"), QStringLiteral("июнь"),
        QStringLiteral("июль"), QStringLiteral("август"), QStringLiteral("сентябрь"),
        QStringLiteral("октябрь"), QStringLiteral("ноябрь"), QStringLiteral("декабрь")};
    return items;
}

QString default_operation_month() { return QStringLiteral("апреля"); }

const QStringList& operation_years()
{
    static const QStringList items = two_digits(0, 99);
    return items;
}

QString default_operation_year() { return QStringLiteral("00"); }

} // namespace kovir
