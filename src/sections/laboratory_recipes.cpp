/*
 * Builds both kinds of result line as plain strings, without checking the date or the values. A
 * sheet starts a new line and puts dots in its date; a free-text result uses blanks.
 */
#include "sections/laboratory_recipes.h"

#include "sections/laboratory_forms.h"

namespace kovir {

QString lab_form_text(const LabForm& form, const LabDate& date, const QHash<QString, QString>& values)
{
    QString t = QStringLiteral("\r\n") + form.heading + date.day + QLatin1Char('.') + date.month + QLatin1Char('.')
        + date.year + QStringLiteral(":  ");
    for (const LabField& field : form.fields) {
        // QHash::value() gives an empty string for an unknown name, so missing and empty boxes
        // take the same path. A lone blank counts as filled.
        const QString value = values.value(QLatin1String(field.box));
        if (!value.isEmpty())
            t += field.before + value + field.after;
    }
    return t;
}

QString examination_result_text(const QString& examination, const LabDate& date, const QString& result)
{
    return QLatin1Char(' ') + examination + QStringLiteral(" от ") + date.day + QLatin1Char(' ') + date.month
        + QLatin1Char(' ') + date.year + QStringLiteral(": ") + result;
}

} // namespace kovir
