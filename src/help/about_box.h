#pragma once

#include <QDialog>

namespace kovir {

// frmabout: the program's name, version and contact details. Reads and writes nothing.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kovir
