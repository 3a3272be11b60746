/*
 * Turns picks and the final control values of the status localis into Russian text. pick_text
 * returns the piece to append to a box, and status_localis_section later joins the finished boxes
 * and combos into lines. A combo is left out by comparing its text with its opening text in the
 * tables, a text box by being empty. papule_description supplies the sentence that can be passed
 * on as papule_text. No state is kept here; the one flag that outlives a call belongs to the
 * caller.
 */
#include "sections/status_localis_recipes.h"

#include <utility>

namespace kovir {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("     ");
const QString kDermatologicalHeading = kIndent + QStringLiteral("Дерматологический статус");
const QString kUrologicalHeading = kIndent + QStringLiteral("Урологический статус");

QString separator_of(const PickList& list, const QString& item)
{
    // The first class that names the item wins. The match is exact, so trailing spaces in an entry
    // count.
    for (const PickSeparatorClass& cls : list.classes) {
        if (cls.entries.contains(item))
            return cls.separator;
    }
    return list.other_separator;
}

// The opening text of a combo of the tables; a combo showing it is unchosen.
const QString& opening_text(const char* object_name)
{
    // The name must be in the combo tables, since the lookup result is dereferenced without a null
    // test.
    return find_status_combo(QLatin1String(object_name))->opening_text;
}

bool chosen(const char* object_name, const QString& text)
{
    // The comparison is exact: one added space already makes a combo chosen.
    return text != opening_text(object_name);
}

} // namespace

QString pick_text(const PickList& list, const QString& item, const QString& box_text, bool& first_pick_done)
{
    switch (list.join) {
    case PickJoin::CommaBetween:
        return box_text.isEmpty() ? item : QStringLiteral(", ") + item;
    case PickJoin::CommaAfterFirst:
        // Picks "a" and "b" return "a, " and "b", so the box reads "a, b". The caller must pass
        // the same flag for the whole opening.
        if (first_pick_done)
            return item;
        first_pick_done = true;
        return item + QStringLiteral(", ");
    case PickJoin::BySeparator:
        return item + separator_of(list, item);
    }
    // Reached only if join holds a value outside the enum.
    return item;
}

QStringList status_localis_openings()
{
    // These are the constants the section itself is built from, indent included, so they match its
    // lines exactly.
    return {kStatusLocalisHeading, kDermatologicalHeading, kUrologicalHeading};
}

QString status_localis_section(const StatusLocalisValues& v, const QString& papule_text)
{
    QString out = kLineBreak + kStatusLocalisHeading + kLineBreak + kDermatologicalHeading + kLineBreak
        + QStringLiteral("Кожный процесс ") + v.extent + QStringLiteral(", ") + v.symmetry + QStringLiteral(", ")
        + v.course + QStringLiteral(". ");
    out += QStringLiteral("Локализуется на ") + v.localisation;
    out += QStringLiteral(" в виде ") + v.elements + QStringLiteral(". ");
    out += QStringLiteral("Характер высыпаний ") + v.rash_character + QStringLiteral(". ");
    if (chosen("Combo6", v.borders))
        out += QStringLiteral("Границы очага поражения ") + v.borders + QStringLiteral(", ");
    if (chosen("Combo7", v.dynamics))
        out += v.dynamics + QStringLiteral(". ");
    if (!papule_text.isEmpty())
        out += QStringLiteral(" Папулы: ") + papule_text;
    // The genitals combo gates the whole urological block: while it is unchosen, the other
    // findings are dropped even if filled in.
    if (!chosen("Combo4", v.genitals))
        return out;

    out += kLineBreak + kUrologicalHeading + kLineBreak + QStringLiteral("Наружные половые органы ") + v.genitals
        + QStringLiteral(". ");
    // Array order is the order in the text. The pointers refer to members of v, so nothing is
    // copied.
    const std::pair<const char*, const QString*> findings[] = {
        {"Combo5", &v.urethral_lips},       {"Combo8", &v.urethral_discharge}, {"Combo9", &v.vulva_mucosa},
        {"Combo10", &v.cervical_discharge}, {"Combo11", &v.cervical_os},       {"Combo12", &v.uterine_adnexa},
    };
    for (const auto& [name, text] : findings) {
        // Each of these combos opens on its own caption, which then leads its finding.
        if (chosen(name, *text))
            out += opening_text(name) + QStringLiteral(" ") + *text + QStringLiteral(". ");
    }
    // Unlike the combos, the box texts get no full stop here; they go in with the punctuation they
    // already hold.
    if (!v.cervix.isEmpty())
        out += QStringLiteral("Шейка матки ") + v.cervix;
    if (!v.scrotum.isEmpty())
        out += QStringLiteral("Органы мошонки: ") + v.scrotum;
    if (!v.prostate.isEmpty())
        out += QStringLiteral("Предстательная железа ") + v.prostate;
    return out;
}

// The fixed words make the result non-empty even for three empty arguments, so a caller that wants
// no papules sentence must pass the section an empty string instead.
QString papule_description(const QString& form, const QString& surface, const QString& background)
{
    return QStringLiteral("форма ") + form + QStringLiteral(", ") + QStringLiteral("поверхность ") + surface
        + QStringLiteral(", ") + QStringLiteral("перифокальный фон кожи ") + background + QStringLiteral(". ");
}

} // namespace kovir
