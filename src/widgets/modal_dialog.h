#pragma once

#include <QDialog>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace kovir {

// The base of the program's modal dialogs: centred on the screen whenever shown, and one hook that
// runs once when the dialog closes, whatever way (a button, the close box, Esc).
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    ModalDialog(const QString& object_name, const QString& caption, QWidget* parent,
                Qt::WindowFlags flags = Qt::WindowFlags());

    void done(int result) override;

protected:
    // The form's unload: runs once, before the dialog is gone.
    virtual void on_closed() {}

    // A push button with its objectName and caption; Enter presses it only when made the default.
    QPushButton* make_button(const char* object_name, const QString& caption);
    // The buttons in a right-aligned row.
    static QHBoxLayout* button_row(std::initializer_list<QPushButton*> buttons);

    void showEvent(QShowEvent* event) override;

private:
    bool closed_ = false;
};

} // namespace kovir
