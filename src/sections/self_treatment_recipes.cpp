/*
 * Words the pieces that self-treatment adds to the anamnesis. The strings carry their own spaces
 * and punctuation, and only drug_pick_text changes anything of its caller's, the pick counter.
 */
#include "sections/self_treatment_recipes.h"

#include "sections/anamnesis_run_state.h"

namespace kovir {

QString self_treatment_lead_in()
{
    return QStringLiteral(". ");
}

QString drug_pick_text(qint16& drug_picks, const QString& item)
{
    // Read before count_up changes the counter: at 0 the item "A" gives "A; ", at 1 it gives "  A;
    // ".
    const bool first = drug_picks == 0;
    count_up(drug_picks);
    return (first ? QString() : QStringLiteral("  ")) + item + QStringLiteral("; ");
}

QString self_treatment_text(bool not_treated, const QString& drugs, TreatmentEffect effect)
{
    if (not_treated)
        return QStringLiteral(" Самостоятельно не лечился(лась). ");
    QString text = QStringLiteral("Лечился(ась) самостоятельно: принимал(а) ") + drugs;
    switch (effect) {
    case TreatmentEffect::Some:
        text += QStringLiteral(" с некоторым положительным эффектом. ");
        break;
    case TreatmentEffect::None:
        // Spelled so in every document written so far; kept as it is.
        text += QStringLiteral(" без зффекта. ");
        break;
    // Nothing is added, so the sentence ends with whatever ends the drugs, such as the "; " of the
    // last pick.
    case TreatmentEffect::Unstated:
        break;
    }
    return text;
}

} // namespace kovir
