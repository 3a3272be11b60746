#pragma once

#include <QDialog>

namespace kovir {

// frmabout: the program's name, version and contact details, and the data folder in use (the one
// that holds "Док"), so a user can find his files. Reads and writes nothing.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(const QString& data_dir, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kovir
