/*
 * Turns a click on a list entry into document text, using only the tables and the values passed
 * in, with no widgets involved. objective_click() first looks for a missing vital sign, then joins
 * heading, lead-in, entry and separator, recording the heading in the caller's set. The two list
 * functions read the same tables to collect heading lines and units.
 */
#include "sections/objective_status_recipes.h"

#include <QRegularExpression>

#include <algorithm>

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
    // Entries match by exact text, and the first class naming one wins. An entry respelled in the
    // list but not in its class falls through to other_separator.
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
    case VitalSign::RespiratoryRate:
        return respiratory_rate;
    case VitalSign::HeartRate:
        return heart_rate;
    case VitalSign::Systolic:
        return systolic;
    case VitalSign::Diastolic:
        return diastolic;
    }
    return respiratory_rate;
}

ObjectiveClick objective_click(const ObjectiveList& list, const QString& item, const VitalSigns& signs,
                               WrittenHeadings& written)
{
    // Checked before the heading is marked as written; otherwise a refused click would cost the
    // next accepted one its heading.
    if (std::optional<Refusal> refusal = failing_check(list, signs))
        return {QString(), refusal};
    QString text;
    // The set is keyed by list name, so names must be unique. A list's second accepted click
    // starts directly with the lead-in.
    if (!list.heading.isEmpty() && !written.contains(list.object_name)) {
        text += list.heading;
        written.insert(list.object_name);
    }
    text += list.lead_in + item + render(separator_of(list, item), signs);
    return {text, std::nullopt};
}

QStringList objective_status_openings()
{
    QStringList openings{kObjectiveHeading};
    for (const ObjectiveList& list : objective_lists()) {
        // "\r\nСистема дыхания\r\nВ лёгких дыхание ": the first line is the heading, the rest leads in.
        const QStringList lines = list.heading.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            openings << lines.constFirst();
    }
    return openings;
}

QStringList vital_sign_units()
{
    // The fixed text that follows a sign, up to its comma or full stop: " в мин, " holds "в мин".
    QStringList units;
    auto take = [&units](const Phrase& phrase) {
        // Writing k + 1 < size() keeps an empty phrase out of the loop, where size() - 1 would
        // wrap around.
        for (std::size_t k = 0; k + 1 < phrase.size(); ++k) {
            const auto* after = std::get_if<QString>(&phrase[k + 1]);
            if (!std::holds_alternative<VitalSign>(phrase[k]) || !after)
                continue;
            const QString unit = after->section(QRegularExpression(QStringLiteral("[,;.]")), 0, 0).trimmed();
            // A text with no letters is no unit: a sign followed by "/" yields nothing.
            const bool worded = std::any_of(unit.begin(), unit.end(), [](QChar c) { return c.isLetter(); });
            if (worded && !units.contains(unit))
                units << unit;
        }
    };
    for (const ObjectiveList& list : objective_lists()) {
        for (const SeparatorClass& cls : list.classes)
            take(cls.separator);
        take(list.other_separator);
    }
    return units;
}

QString objective_section(const QString& composed)
{
    return QStringLiteral("\r\n") + kObjectiveHeading + QStringLiteral("\r\n") + composed;
}

} // namespace kovir
