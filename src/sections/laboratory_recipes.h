#pragma once

#include <QHash>
#include <QString>

namespace kovir {

struct LabForm;

// The date of an analysis as the three combos show it, typed or picked.
struct LabDate {
    QString day;
    QString month;
    QString year;
};

// The line a laboratory form writes: CR LF, the heading, "dd.mm.yy:  ", then every filled box
// wrapped in its texts, in the form's order. values maps box names to their texts as typed;
// a box that is missing or empty is left out, the heading never.
QString lab_form_text(const LabForm& form, const LabDate& date, const QHash<QString, QString>& values);

// A free-text result on the current line: " RW от 12 03 06: отрицательно". Written even when
// the result is empty.
QString examination_result_text(const QString& examination, const LabDate& date, const QString& result);

} // namespace kovir
