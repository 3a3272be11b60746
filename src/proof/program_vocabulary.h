#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace kovir {

// The texts of the program's own vocabulary tables: the pick lists, the phrases of the objective
// status and the status localis, the laboratory forms, the main window's fixed lists.
QStringList vocabulary_table_texts();

// The fixed texts the recipes write around the doctor's picks, each recipe run once per way it
// can go with empty values.
QStringList recipe_texts();

// Words the tables write with a dot after them ("Относ.", "ср.", "кисл."), in lower case: what
// follows such a dot is not a new sentence.
const QSet<QString>& vocabulary_abbreviations();

} // namespace kovir
