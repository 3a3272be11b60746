#pragma once

#include "icd10/catalog.h"

#include <QFutureWatcher>
#include <QWidget>

#include <memory>
#include <vector>

class QCompleter;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

namespace kovir {

// The patient dialog's "Шифр по МКБ": the code box with a popup of the directory's records that
// opens as the doctor types a code or words of a title, a "…" button beside it that opens the
// directory, and a quiet hint under it while the code in the box is not in the directory. Taking
// a record writes its code into the box and, when the diagnosis box is empty, its title there;
// what the doctor types stays exactly as typed. The directory is built on a worker thread the
// first time a field asks; until it is there the box is a plain box.
class Icd10CodeField : public QWidget {
    Q_OBJECT
public:
    Icd10CodeField(QLineEdit* code_box, QLineEdit* diagnosis_box, icd10::Catalog& catalog, QWidget* parent);

    // "Шифр не найден в МКБ-10" while shown, else empty.
    QString hint() const;

private:
    void directory_ready();
    void offer(const QString& typed);
    void take(int record);
    void browse();
    // The hint for the code in the box once it is typed; none while it is being typed.
    void check_code(bool typing);

    QLineEdit* code_box_; // Text7
    QLineEdit* diagnosis_box_; // Text3
    QPushButton* browse_button_; // Command3 "…"
    QLabel* hint_; // Label_mkb_hint
    QCompleter* completer_;
    QStandardItemModel* offered_; // the popup's rows, each with its record
    QFutureWatcher<icd10::Loaded> loading_;
    std::shared_ptr<const icd10::Directory> directory_;
};

} // namespace kovir
