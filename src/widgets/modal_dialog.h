#pragma once

#include <QDialog>

#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace kovir {

// The base of the program's modal dialogs: centred on the screen whenever shown, and one hook that
// runs once when the dialog closes, whatever way (a button, the close box, Esc). Enter presses the
// focused button, or the default button when the focus is elsewhere.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    ModalDialog(const QString& object_name, const QString& caption, QWidget* parent,
                Qt::WindowFlags flags = Qt::WindowFlags());

    void done(int result) override;
    // Closing without entering: asks first while the dialog holds a text not yet entered.
    void reject() override;

protected:
    // The form's unload: runs once, before the dialog is gone.
    virtual void on_closed() { }

    // For a dialog that composes a text of its own before "Ввести": Esc does nothing, and
    // "Закрыть" or the close box ask once before a text that holds_text() reports is lost.
    void guard_unentered_text(std::function<bool()> holds_text);

    // A push button with its objectName and caption; Enter presses it when it has the focus.
    QPushButton* make_button(const char* object_name, const QString& caption);
    // The buttons in a right-aligned row.
    static QHBoxLayout* button_row(std::initializer_list<QPushButton*> buttons);

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool closed_ = false;
    std::function<bool()> holds_unentered_text_;
};

} // namespace kovir
