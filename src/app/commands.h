#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace kovir {

enum class CommandId {
    Doctor,
    Patient,
    Complaints,
    Anamnesis,
    Objective,
    StatusLocalis,
    Examinations,
    Prescriptions,
    Discharged,
    AtDischarge,
    Recommendations,
    Conclusion,
    Finish,
    PrintWord,
    Preview,
    PrintPaper,
    SavePdf,
    CheckText,
    TidyAppends,
    Clear,
    Exit,
    Register,
    Search,
    DepartmentReport,
    EditRecommendations,
    EditConclusions,
    EditPrescriptions,
    EditExaminations,
    EditComplaints,
    LetterheadMaster,
    About,
    Count // not a command: the number of commands, the size of the table
};

inline constexpr std::size_t kCommandCount = std::size_t(CommandId::Count);

// One row per command: the menu bar and the toolbar are both built from this table.
struct CommandRow {
    CommandId id;
    QString menu; // objectName of the menu
    QString menu_item; // objectName of the menu item
    QString caption; // menu item caption
    QString toolbar_key; // empty when the command has no button
    QString tool_tip;
    QString icon_text; // the glyph drawn on the button
    QColor icon_color;
    QString shortcut = {}; // the menu item's key, as QKeySequence reads it; empty for none
    bool checkable = false; // the menu item is a setting that is on or off
};

struct MenuRow {
    QString name;
    QString caption;
};

const std::vector<MenuRow>& menu_table();
// Row i is the row of command i: the table is sized by the enum, and commands_in_order() checks
// that each row sits at its command's place.
const std::array<CommandRow, kCommandCount>& command_table();
bool commands_in_order();

// The key of the toolbar's leading separator; a click on it does nothing.
inline constexpr const char* kSeparatorKey = "Align Right";

} // namespace kovir
