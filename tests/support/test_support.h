#pragma once

#include "app/current_case.h"
#include "app/main_window.h"
#include "run_state.h"
#include "store/settings_store.h"

#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QComboBox;
class QListWidget;
class QWidget;

namespace kovir::test {

// A program folder and a settings store of their own, gone after the test.
struct Sandbox {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    CurrentCase current;
    RunState state;

    Sandbox();
    QString data_folder() const { return dir.path(); }
    QString ini_path() const;
    // The store as another run of the program would read it from disk.
    std::unique_ptr<SettingsStore> reopen_store() const;
    // The main window with every command plugged in; "end program" only records the call.
    std::unique_ptr<MainWindow> main_window(bool* ended = nullptr);
};

// Windows-1251 bytes of a text, and a file's bytes ("<missing>" when it cannot be read).
QByteArray cp1251(const QString& text);
QByteArray bytes_of(const QString& path);
bool write_bytes(const QString& path, const QByteArray& bytes);

// Types text into a widget key by key (QTest::keyClicks cannot type Cyrillic).
void type_text(QWidget* widget, const QString& text);

// Gives widget the keyboard focus in its window, made the active one, as a click or Tab would;
// fails the test when the focus never arrives.
void give_focus(QWidget* widget);

// Runs action on the next modal dialog of the given objectName (or any when empty) once it is open.
// The dialog is rejected afterwards if the action left it open, so a failing check never hangs the test.
// Returns a flag that stops the wait when set to false.
std::shared_ptr<bool> on_modal(const QString& object_name, std::function<void(QWidget*)> action, int timeout_ms = 5000);

// The text of the information box that the given command shows, closing it; empty if none opened.
QString message_text_of(const std::function<void()>& command);

// Expects a modal dialog for the lifetime of the guard: the action runs on it once it is open,
// and the wait stops when the guard goes, so an awaited dialog that never came cannot act on a
// later one. Nests: a guard made inside another's action waits for the inner dialog.
class ModalExpectation {
public:
    ModalExpectation(const QString& object_name, std::function<void(QWidget*)> action, int timeout_ms = 5000);
    ~ModalExpectation();
    ModalExpectation(const ModalExpectation&) = delete;
    ModalExpectation& operator=(const ModalExpectation&) = delete;

    // True once the dialog opened and the action ran.
    bool opened() const { return !*pending_; }

private:
    std::shared_ptr<bool> pending_;
};

// Clicks the button of the given objectName inside parent (fails the test when there is none).
void click(QWidget* parent, const char* button);

// Sets boxes by objectName: a combo box takes the text as its edit text, a line edit as its text
// (fails the test at a name that is neither).
void fill(QWidget* dialog, const QMap<QString, QString>& fields);

// Closes a dialog without entering, as the doctor does who means it: its close button (the close
// box when button is null), then "Да" should it ask whether to drop a text not yet entered.
void close_without_entering(QWidget* dialog, const char* button = nullptr);

// The entries of a list or a combo box, in order.
QStringList items(const QListWidget* list);
QStringList items(const QComboBox* combo);

// Today in the short date form dd.mm.yyyy.
QString today();

} // namespace kovir::test
