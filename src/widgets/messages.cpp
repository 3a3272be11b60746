#include "widgets/messages.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace kovir {

void show_message(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("message"));
    box.exec();
}

bool ask_yes_no(QWidget* parent, const QString& text, const QString& title, const QString& object_name,
                bool yes_by_default)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setObjectName(object_name);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    yes->setObjectName(QStringLiteral("yes"));
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    no->setObjectName(QStringLiteral("no"));
    box.setDefaultButton(yes_by_default ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void center_on_screen(QWidget* widget)
{
    QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = widget->frameGeometry().size();
    widget->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

} // namespace kovir
