#pragma once

#include "store/store_layout.h"
#include "wordout/word_output.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kovir {

class SettingsStore;

// One line of the stored letterhead, each field named as its key, values as the store holds them.
struct LetterheadLine {
    QString test; // "1": the line takes part
    QString text;
    QString f; // size in points
    QString i, b, u; // italic, bold, underline: "1" or "0"
    QString centr; // alignment code
    QString str; // empty lines after the text
    QString line_col; // rule length, "0" for none
    QString line_centr; // alignment code of the rule
};

// The stored design: the lines from the top, the picture and the two print flags.
struct Letterhead {
    std::array<LetterheadLine, layout::kLetterheadLines> lines;
    QString blank_print;
    QString img_print;
    QString img_path;
    QString img_centr;
    QString pic_width; // centimetres
};

Letterhead read_letterhead(const SettingsStore& store);

// Alignment codes: "лв" left, "ц" centre, "пр" right; any other sets nothing.
inline const QString kAlignLeftCode = QStringLiteral("лв");
inline const QString kAlignCenterCode = QStringLiteral("ц");
inline const QString kAlignRightCode = QStringLiteral("пр");
std::optional<Alignment> alignment_of_code(const QString& code);

// A stored flag counts only when it is the number 1; missing or empty never does.
bool is_one(const QString& value);
// A line's "test" as the master reads it: present and not the number 0.
bool is_set(const QString& value);

// The master's lists.
const QStringList& letterhead_sizes(); // "6", "8", .. "28"
const QStringList& letterhead_alignments(); // "лв", "пр", "ц"
const QStringList& letterhead_spacings(); // "0" .. "10"
const QStringList& letterhead_rule_lengths(); // "0" .. "7", "9" .. "100"

// One row of the master as its controls show it.
struct LetterheadRow {
    QString text;
    QString size = QStringLiteral("10");
    bool italic = false;
    bool bold = false;
    bool underline = false;
    QString alignment = kAlignLeftCode;
    QString spacing = QStringLiteral("0");
    QString rule_length = QStringLiteral("0");
    QString rule_alignment = kAlignLeftCode;
};

// The master's working copy: its controls, and the picture chosen since it opened.
struct LetterheadDraft {
    std::array<LetterheadRow, layout::kLetterheadLines> rows;
    QString picture_alignment = kAlignLeftCode;
    QString picture_width; // "Ширина рисунка, см" as typed
    bool letterhead_print = false;
    bool picture_print = false;
    QString chosen_picture; // empty: none chosen since the dialog opened
};

// What the master shows when it opens.
LetterheadDraft open_letterhead(const SettingsStore& store);
// "Сохранить": writes the draft into the store; false when the store could not be written.
bool save_letterhead(SettingsStore& store, const LetterheadDraft& draft);

} // namespace kovir
