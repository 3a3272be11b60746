#pragma once

#include "widgets/modal_dialog.h"

#include <QList>

class QLineEdit;

namespace kovir {

class DatePicker;
class Document;
struct LabForm;

// an_kr, bio, mocha: a dated lab sheet, one box per result in the sheet's order. "Ввести" appends
// its one line to the document and closes; "Закрыть" closes without writing.
class LabFormDialog : public ModalDialog {
    Q_OBJECT
public:
    LabFormDialog(const LabForm& form, Document& document, QWidget* parent = nullptr);

private:
    void enter();

    const LabForm& form_;
    Document& document_;
    DatePicker* date_ = nullptr;
    QList<QLineEdit*> result_boxes_; // in the form's order
};

} // namespace kovir
