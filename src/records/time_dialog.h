#pragma once

#include "widgets/modal_dialog.h"

class QComboBox;

namespace kovir {

struct CurrentCase;

// taym: the time of an examination or a diary entry. It has no buttons: Enter or Esc closes it, as
// the close box does; however it is closed, exam_time takes the hour and the minute shown.
class TimeDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit TimeDialog(CurrentCase& current, QWidget* parent = nullptr);

protected:
    void on_closed() override;

private:
    CurrentCase& current_;
    QComboBox* hour_ = nullptr; // Combo1
    QComboBox* minute_ = nullptr; // Combo2
};

} // namespace kovir
