#pragma once

#include "widgets/modal_dialog.h"

namespace kovir {

// frmabout: the program's name, version and contact details, and the data folder in use (the one
// that holds "Док"), so a user can find his files. Reads and writes nothing.
class AboutBox : public ModalDialog {
    Q_OBJECT
public:
    explicit AboutBox(const QString& data_dir, QWidget* parent = nullptr);
};

} // namespace kovir
