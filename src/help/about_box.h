#pragma once

#include "app/modal_dialog.h"

namespace kovir {

// frmabout: the program's name, version and contact details. Reads and writes nothing.
class AboutBox : public ModalDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

};

} // namespace kovir
