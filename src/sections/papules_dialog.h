#pragma once

#include "widgets/modal_dialog.h"

namespace kovir {

class CompositionBox;

struct CurrentCase;
struct PickList;

// status1: form, surface and background of papules; "Ввести" hands the sentence to the status
// localis through the case record.
class PapulesDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit PapulesDialog(CurrentCase& current, QWidget* parent = nullptr);

private:
    void enter();

    CurrentCase& current_;
    CompositionBox* form_ = nullptr; // Text2
    CompositionBox* surface_ = nullptr; // Text1
    CompositionBox* background_ = nullptr; // Text3
};

} // namespace kovir
