#pragma once

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace kovir {

// The vital signs typed above the lists of the objective status.
enum class VitalSign { RespiratoryRate, HeartRate, Systolic, Diastolic };

// One piece of a phrase: a fixed text, or the value of a vital sign as typed.
using PhrasePiece = std::variant<QString, VitalSign>;
using Phrase = std::vector<PhrasePiece>;

// Entries that share what is written after them.
struct SeparatorClass {
    QStringList entries{};
    Phrase separator{};
};

// A click is refused, with this message, while any of the required signs is empty.
struct VitalSignCheck {
    std::vector<VitalSign> required{};
    QString message{};
    QString title{};
};

// One fixed list of the objective status: what it shows and what a click on each entry writes.
struct ObjectiveList {
    QString object_name{}; // "List1"
    QString label{}; // the bold caption above the list
    int page = 0; // 0 .. 3, the frame that holds it
    QStringList entries{}; // in display order
    QString lead_in{}; // written before every entry
    QString heading{}; // written once per opening, at the first accepted click; empty: none
    std::vector<VitalSignCheck> checks{}; // in order; the first failing check refuses the click
    std::vector<SeparatorClass> classes{};
    Phrase other_separator{}; // for entries named in no class
};

inline constexpr int kObjectivePageCount = 4;

// The eleven lists, page by page, left to right on each page.
const std::vector<ObjectiveList>& objective_lists();
const ObjectiveList* find_objective_list(const QString& object_name);

} // namespace kovir
