#pragma once

#include "widgets/modal_dialog.h"

namespace kovir {

class CompositionBox;

class DatePicker;
class Document;

// obs: the dated free-text result of any other examination, captioned with the examination.
// "Ввести" appends the result to the current line and closes; "Закрыть" closes without writing.
class ExaminationResultDialog : public ModalDialog {
    Q_OBJECT
public:
    ExaminationResultDialog(const QString& examination, Document& document, QWidget* parent = nullptr);

private:
    void enter();

    QString examination_;
    Document& document_;
    DatePicker* date_ = nullptr;
    CompositionBox* result_ = nullptr;
};

} // namespace kovir
