#pragma once

#include "store/numbered_list.h"

#include <QString>

// Every section and key of the settings store, named once. Callers use these names, never literals.
namespace kovir::layout {

// Main window geometry, in twips.
inline const QString kSettings = QStringLiteral("Settings");
inline const QString kMainLeft = QStringLiteral("MainLeft");
inline const QString kMainTop = QStringLiteral("MainTop");
inline const QString kMainWidth = QStringLiteral("MainWidth");
inline const QString kMainHeight = QStringLiteral("MainHeight");
inline constexpr float kMainLeftDefault = 1000;
inline constexpr float kMainTopDefault = 1000;
inline constexpr float kMainWidthDefault = 9930;
inline constexpr float kMainHeightDefault = 7350;
// "1" when the window was closed maximised; the four values above then hold its normal geometry.
inline const QString kMainMaximized = QStringLiteral("MainMaximized");
// The folder that holds "Док" when it is not the program's own (a shared folder, say); also in "Settings".
inline const QString kDataDir = QStringLiteral("data_dir");
// "1": each phrase appended to the document is tidied by the typography rules; anything else (the
// default) leaves it exactly as written. Also in "Settings".
inline const QString kTidyAppends = QStringLiteral("tidy_appends");

// A numbered list: its section and how its keys are named.
struct ListLayout {
    QString section;
    ListVariant variant;
};

// The phrase lists of the main window and its editors ("obs (n)" items, count "i").
inline const ListLayout kExaminations{QStringLiteral("db"), ListVariant::Obs};
inline const ListLayout kComplaints{QStringLiteral("db1"), ListVariant::Obs};
inline const ListLayout kPrescriptions{QStringLiteral("db2"), ListVariant::Obs};
inline const ListLayout kOutcomes{QStringLiteral("db3"), ListVariant::Obs};
inline const ListLayout kRecommendations{QStringLiteral("db4"), ListVariant::Obs};
inline const ListLayout kConclusions{QStringLiteral("db5"), ListVariant::Obs};

// The anamnesis dialog's lists (count key = section name, items "<section>(n)").
inline const ListLayout kPastDiseases{QStringLiteral("sab"), ListVariant::SectionCount};
inline const ListLayout kChronicDiseases{QStringLiteral("hr_sab"), ListVariant::SectionCount};
inline const ListLayout kAllergens{QStringLiteral("alle"), ListVariant::SectionCount};
inline const ListLayout kOperations{QStringLiteral("oper"), ListVariant::SectionCount};
inline const ListLayout kInfectionSources{QStringLiteral("epid"), ListVariant::SectionCount};

// Count "i", items "<section>(n)": the self-treatment drugs and the doctors.
inline const ListLayout kDrugs{QStringLiteral("lech"), ListVariant::SectionItems};
inline const ListLayout kDoctors{QStringLiteral("Doctor"), ListVariant::SectionItems};
// The head of department, kept beside the doctors (a deletion of a doctor takes it too).
inline const QString kHeadOfDepartmentKey = QStringLiteral("sav");

// The journal's running number: the last entry written, decimal text.
inline const QString kJournal = QStringLiteral("Jurnal");
inline const QString kJournalCounterKey = QStringLiteral("пациент");

// The letterhead: one section per line, "blk(1)" .. "blk(10)"; the picture and print flags live in "blk(1)".
inline QString letterhead_section(int line)
{
    return QStringLiteral("blk(%1)").arg(line);
}
inline constexpr int kLetterheadLines = 10;
inline const QString kLineTest = QStringLiteral("test");
inline const QString kLineText = QStringLiteral("text");
inline const QString kLineSize = QStringLiteral("f");
inline const QString kLineItalic = QStringLiteral("i");
inline const QString kLineBold = QStringLiteral("b");
inline const QString kLineUnderline = QStringLiteral("u");
inline const QString kLineAlignment = QStringLiteral("centr");
inline const QString kLineSpacing = QStringLiteral("str");
inline const QString kLineRuleLength = QStringLiteral("line_col");
inline const QString kLineRuleAlignment = QStringLiteral("line_centr");
inline const QString kBlankPrint = QStringLiteral("blank_print");
inline const QString kImagePrint = QStringLiteral("img_print");
inline const QString kImagePath = QStringLiteral("img_path");
inline const QString kImageAlignment = QStringLiteral("img_centr");
inline const QString kImageWidth = QStringLiteral("pic_width"); // centimetres

} // namespace kovir::layout
