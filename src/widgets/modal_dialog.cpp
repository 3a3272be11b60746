#include "widgets/modal_dialog.h"

#include "widgets/messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace kovir {

namespace {

// The question before a composed text is lost; true when the doctor answers "Да".
bool confirm_closing_without_entering(QWidget* dialog)
{
    return ask_yes_no(dialog, QStringLiteral("unentered_question"),
                      QStringLiteral("Текст не внесён в документ. Закрыть окно без внесения?"), dialog->windowTitle());
}

} // namespace

ModalDialog::ModalDialog(const QString& object_name, const QString& caption, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(object_name);
    setWindowTitle(caption);
    setModal(true);
}

void ModalDialog::done(int result)
{
    if (!closed_) {
        closed_ = true;
        on_closed();
    }
    QDialog::done(result);
}

void ModalDialog::reject()
{
    if (holds_unentered_text_ && holds_unentered_text_() && !confirm_closing_without_entering(this))
        return;
    QDialog::reject();
}

void ModalDialog::guard_unentered_text(std::function<bool()> holds_text)
{
    holds_unentered_text_ = std::move(holds_text);
}

QPushButton* ModalDialog::make_button(const char* object_name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(object_name));
    // Not auto-default: Qt would make the first such button the dialog's default, and Enter typed
    // in any box would press it. The focused button is pressed in keyPressEvent instead.
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* ModalDialog::button_row(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

void ModalDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && mods == Qt::NoModifier) {
        // A focused button that is not the default leaves Enter to its dialog.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
            button->click();
            event->accept();
            return;
        }
    }
    if (event->matches(QKeySequence::Cancel) && holds_unentered_text_) {
        // One key must not throw away a composed text.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ModalDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    center_on_screen(this);
}

} // namespace kovir
