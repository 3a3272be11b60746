#pragma once

#include "sections/status_localis_lists.h"

#include <QString>

namespace kovir {

// What a pick of item appends to the text already in its box. first_pick_done belongs to one
// opening of the dialog: a CommaAfterFirst list sets it at its first pick.
QString pick_text(const PickList& list, const QString& item, const QString& box_text, bool& first_pick_done);

// The controls of the status localis as they stand when "Ввести" is pressed.
struct StatusLocalisValues {
    // Dermatological status.
    QString extent; // Combo1
    QString symmetry; // Combo3
    QString course; // Combo2
    QString localisation; // Text1
    QString elements; // Text2
    QString rash_character; // Text3
    QString borders; // Combo6
    QString dynamics; // Combo7
    // Urological status.
    QString genitals; // Combo4
    QString urethral_lips; // Combo5
    QString urethral_discharge; // Combo8
    QString vulva_mucosa; // Combo9
    QString cervical_discharge; // Combo10
    QString cervical_os; // Combo11
    QString uterine_adnexa; // Combo12
    QString cervix; // Text4
    QString scrotum; // Text5
    QString prostate; // Text6
};

// The section "Локальный статус" as it is appended to the document. The urological block is
// written only once the genitals are described; papule_text adds the papules sentence.
QString status_localis_section(const StatusLocalisValues& values, const QString& papule_text);

// The headings of the section's lines: the section, the dermatological and the urological status.
inline const QString kStatusLocalisHeading = QStringLiteral("Локальный статус");
QStringList status_localis_openings();

// The papules sentence of the sub-dialog, written even when all three boxes are empty.
QString papule_description(const QString& form, const QString& surface, const QString& background);

} // namespace kovir
