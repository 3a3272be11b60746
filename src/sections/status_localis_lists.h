#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace kovir {

// How a pick joins the text already gathered in its box.
enum class PickJoin {
    CommaBetween, // the item alone in an empty box, otherwise ", " and the item
    CommaAfterFirst, // the first pick of an opening is followed by ", ", later picks stand alone
    BySeparator, // the item and the separator of its class
};

struct PickSeparatorClass {
    QStringList entries{};
    QString separator{};
};

// A fixed list whose picks are gathered in a text box beside it.
struct PickList {
    QString object_name{}; // "List1"
    QString box_name{}; // "Text1", where the picks go
    QString label{}; // caption above the list
    QStringList entries{}; // in display order, trailing spaces kept
    PickJoin join = PickJoin::CommaBetween;
    std::vector<PickSeparatorClass> classes{};
    QString other_separator{}; // BySeparator: for entries named in no class
};

// An editable drop-down. It counts as unchosen only while its text is exactly its opening text.
struct StatusCombo {
    QString object_name{}; // "Combo1"
    QString label{}; // caption beside it; empty for none
    QString opening_text{};
    QStringList items{};
};

// The dermatological tab: the three combos of the skin process, then borders and dynamics.
const std::vector<StatusCombo>& dermatological_combos(); // Combo1, Combo3, Combo2, Combo6, Combo7
const std::vector<PickList>& dermatological_lists(); // List1, List2, List3
// The urological tab. Each combo's opening text is also its first item.
const std::vector<StatusCombo>& urological_combos(); // Combo4, Combo5, Combo8 ... Combo12
const std::vector<PickList>& urological_lists(); // List4, List5, List6
// The papules sub-dialog, left to right.
const std::vector<PickList>& papule_lists(); // List2, List1, List3

// Any combo of the status localis by name; nullptr when there is none.
const StatusCombo* find_status_combo(const QString& object_name);

// The element whose pick opens the papules sub-dialog.
inline constexpr QStringView kPapuleElement = u"папул";

} // namespace kovir
