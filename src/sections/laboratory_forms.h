#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kovir {

// One result box of a laboratory form and the texts that wrap its value in the document.
struct LabField {
    const char* box; // objectName of the text box
    QString label; // caption above the box
    QString before; // written before the value
    QString after; // written after the value
    QString group = {}; // heading shared by neighbouring boxes ("Эпителий"), empty for none
};

// A laboratory form: its dialog, the heading of the line it writes, and its boxes in written order.
struct LabForm {
    const char* name; // objectName of the dialog
    QString caption;
    QString heading;
    QList<LabField> fields;
};

const LabForm& blood_count_form(); // an_kr
const LabForm& biochemistry_form(); // bio
const LabForm& urinalysis_form(); // mocha

// The headings that open the forms' lines ("Клинический анализ крови от "), and the units the
// forms write after a value ("г/л", "х 10^9/л"), for the printed copy.
QStringList laboratory_openings();
QStringList laboratory_units();

} // namespace kovir
