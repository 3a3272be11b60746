#include "widgets/modal_dialog.h"

#include "widgets/messages.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kovir {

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

QPushButton* ModalDialog::make_button(const char* object_name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(object_name));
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

void ModalDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    center_on_screen(this);
}

} // namespace kovir
