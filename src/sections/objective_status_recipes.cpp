#include "sections/objective_status_recipes.h"

namespace kovir {

namespace {

QString render(const Phrase& phrase, const VitalSigns& signs)
{
    QString out;
    for (const PhrasePiece& piece : phrase) {
        if (const auto* text = std::get_if<QString>(&piece))
            out += *text;
        else
            out += signs.value(std::get<VitalSign>(piece));
    }
    return out;
}

const Phrase& separator_of(const ObjectiveList& list, const QString& item)
{
    for (const SeparatorClass& cls : list.classes) {
        if (cls.entries.contains(item))
            return cls.separator;
    }
    return list.other_separator;
}

std::optional<Refusal> failing_check(const ObjectiveList& list, const VitalSigns& signs)
{
    for (const VitalSignCheck& check : list.checks) {
        for (VitalSign sign : check.required) {
            if (signs.value(sign).isEmpty())
                return Refusal{check.message, check.title, sign};
        }
    }
    return std::nullopt;
}

} // namespace

const QString& VitalSigns::value(VitalSign sign) const
{
    switch (sign) {
    case VitalSign::RespiratoryRate: return respiratory_rate;
    case VitalSign::HeartRate: return heart_rate;
    case VitalSign::Systolic: return systolic;
    case VitalSign::Diastolic: return diastolic;
    }
    return respiratory_rate;
}

ObjectiveClick objective_click(const ObjectiveList& list, const QString& item, const VitalSigns& signs,
                               WrittenHeadings& written)
{
    if (std::optional<Refusal> refusal = failing_check(list, signs))
        return {QString(), refusal};
    QString text;
    if (!list.heading.isEmpty() && !written.contains(list.object_name)) {
        text += list.heading;
        written.insert(list.object_name);
    }
    text += list.lead_in + item + render(separator_of(list, item), signs);
    return {text, std::nullopt};
}

QString objective_section(const QString& composed)
{
    return QStringLiteral("\r\nОбъективно\r\n") + composed;
}

} // namespace kovir
