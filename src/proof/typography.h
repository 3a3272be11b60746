#pragma once

#include "proof/words.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <vector>

namespace kovir {

// One typography rule: what the doctor is told, what it finds in a line and how it mends it.
struct TypographyRule {
    QString name; // shown with the slip: "Пробел перед знаком препинания"
    QString fix_caption; // the context menu's item: "Убрать пробел"
    QRegularExpression finds; // matched within one line
    // The text that takes the place of the match.
    QString (*fix)(const QRegularExpressionMatch& match) = nullptr;
    // A match this returns true for is no slip (a formula, an abbreviation, a number).
    bool (*leaves_alone)(QStringView line, const QRegularExpressionMatch& match) = nullptr;
    // Only where the line is finished, so not at the end of a text still being appended to.
    bool finished_lines_only = false;
};

// The rules, in the order they are tried.
const std::vector<TypographyRule>& typography_rules();

struct TypographySlip {
    TextSpan span;
    QString replacement;
    const TypographyRule* rule = nullptr;
};

// Every slip of the rules in one line (no line break in it), ordered by where it starts. Slips of
// two rules may overlap.
std::vector<TypographySlip> typography_slips(QStringView line, bool line_finished = true);

// The line with every slip mended, again and again until none is left.
QString tidy_line(const QString& line, bool line_finished = true);

// A text of lines (LF or CR LF, kept as they are), tidied line by line; the last line counts as
// finished only when asked.
QString tidy_text(const QString& text, bool last_line_finished);

} // namespace kovir
