/*
 * Gives the tests a sandboxed program, byte-exact file access and ways to drive widgets and modal
 * dialogs. A modal dialog blocks the code that opens it, so its answer is arranged beforehand:
 * on_modal() starts a timer that polls from inside the dialog's own event loop. ModalExpectation,
 * message_text_of() and close_without_entering() build on it and cancel the poll when their scope
 * ends. The input helpers find widgets by object name and report a missing one as a test failure.
 */
#include "support/test_support.h"

#include "composition_root.h"

#include "app/dates.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QStringEncoder>
#include <QTimer>
#include <QtTest>

namespace kovir::test {

// ini_path() reads dir, so dir has to be constructed before store.
Sandbox::Sandbox() : store(std::make_unique<SettingsStore>(ini_path())) { }

QString Sandbox::ini_path() const
{
    return dir.filePath(QStringLiteral("kovir.ini"));
}

std::unique_ptr<SettingsStore> Sandbox::reopen_store() const
{
    store->sync();
    return std::make_unique<SettingsStore>(ini_path());
}

std::unique_ptr<MainWindow> Sandbox::main_window(bool* ended)
{
    auto w = create_main_window(*store, current, state, data_folder());
    // ended is captured as a pointer and may be null; otherwise it must outlive the window's use
    // of the callback.
    w->set_end_program([ended] {
        if (ended)
            *ended = true;
    });
    return w;
}

QByteArray cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QByteArray bytes_of(const QString& path)
{
    QFile f(path);
    // The marker tells a file that cannot be opened from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void type_text(QWidget* widget, const QString& text)
{
    // The events go straight to the widget, so it need not have the focus; the text they carry
    // holds the character, not the key code.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

void give_focus(QWidget* widget)
{
    // Offscreen a modal dialog is not made the active window by itself; the doctor's is.
    QApplication::setActiveWindow(widget->window());
    widget->setFocus(Qt::OtherFocusReason);
    // A failed check returns from this helper alone: the test is marked as failed, but its caller
    // goes on. The same holds for click() and fill().
    QVERIFY2(QTest::qWaitFor([widget] { return widget->hasFocus(); }, 2000), qPrintable(widget->objectName()));
}

// Returns a flag that is true while the dialog is still awaited; setting it to false cancels the
// poll. An empty object_name accepts whichever modal widget comes first.
std::shared_ptr<bool> on_modal(const QString& object_name, std::function<void(QWidget*)> action, int timeout_ms)
{
    auto pending = std::make_shared<bool>(true);
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto poll = std::make_shared<std::function<void()>>();
    // The function refers to itself weakly, since a strong reference inside it would keep it alive
    // for good. The waiting timer holds the strong one.
    std::weak_ptr<std::function<void()>> weak_poll = poll;
    *poll = [=] {
        if (!*pending)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && (object_name.isEmpty() || modal->objectName() == object_name)) {
            *pending = false;
            // The action may close or delete the dialog, so it is looked at again only through the
            // guard.
            QPointer<QWidget> guard(modal);
            action(modal);
            if (guard && guard->isVisible()) {
                // done() rather than reject(): a dialog holding a composed text would ask first.
                if (auto* d = qobject_cast<QDialog*>(guard.data()))
                    d->done(QDialog::Rejected);
                else
                    guard->close();
            }
            return;
        }
        if (timer->elapsed() < timeout_ms) {
            // Succeeds because the timer callback running now still holds a strong reference.
            auto again = weak_poll.lock();
            QTimer::singleShot(10, [again] { (*again)(); });
            return;
        }
        // Another dialog than the awaited one would block the test for good: close it and say so.
        *pending = false;
        if (modal) {
            qWarning("expected modal dialog '%s', closing '%s'", qPrintable(object_name),
                     qPrintable(modal->objectName()));
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->done(QDialog::Rejected);
            else
                modal->close();
        }
    };
    // The first poll waits for an event loop, so on_modal() has to be called before the command
    // that opens the dialog.
    QTimer::singleShot(0, [poll] { (*poll)(); });
    return pending;
}

QString message_text_of(const std::function<void()>& command)
{
    QString text;
    // The action writes to the local text, so the flag is cleared after the command and no late
    // poll can reach it. Without a message the result is empty; otherwise it reads "title|text".
    auto pending = on_modal(QStringLiteral("message"), [&text](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            text = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        }
    });
    command();
    *pending = false;
    return text;
}

ModalExpectation::ModalExpectation(const QString& object_name, std::function<void(QWidget*)> action, int timeout_ms)
    : pending_(on_modal(object_name, std::move(action), timeout_ms))
{
}

// Cancels a poll still waiting, whose action may refer to locals of the test.
ModalExpectation::~ModalExpectation()
{
    *pending_ = false;
}

void click(QWidget* parent, const char* button)
{
    auto* b = parent->findChild<QAbstractButton*>(QLatin1String(button));
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

void fill(QWidget* dialog, const QMap<QString, QString>& fields)
{
    // Fields are set in the order of their names, not as the test listed them, and an unknown name
    // leaves the rest unset.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (auto* combo = dialog->findChild<QComboBox*>(it.key()))
            combo->setEditText(it.value());
        else if (auto* edit = dialog->findChild<QLineEdit*>(it.key()))
            edit->setText(it.value());
        else
            QFAIL(qPrintable(it.key()));
    }
}

void close_without_entering(QWidget* dialog, const char* button)
{
    // Must exist before the closing starts and live until it returns, as the question is answered
    // within that call.
    ModalExpectation answer(QStringLiteral("unentered_question"), [](QWidget* box) { click(box, "yes"); });
    if (button)
        click(dialog, button);
    else
        dialog->close();
}

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int n = 0; n < list->count(); ++n)
        out << list->item(n)->text();
    return out;
}

QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int n = 0; n < combo->count(); ++n)
        out << combo->itemText(n);
    return out;
}

QString today()
{
    return short_date(QDate::currentDate());
}

} // namespace kovir::test
