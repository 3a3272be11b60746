#include "widgets/messages.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace kovir {

namespace {

// The window's icon and its three buttons in the title bar, with some room between them.
constexpr int kTitleBarButtons = 140;

// Makes a message box at least as wide as its title needs, title bar buttons included.
void fit_title(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // Window managers draw titles in their own, often bold, type: measure generously.
    QFont title_font = box.font();
    title_font.setBold(true);
    const int title_width = QFontMetrics(title_font).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    const QMargins margins = box.contentsMargins() + grid->contentsMargins();
    const int inner = title_width - margins.left() - margins.right();
    if (inner > 0)
        grid->addItem(new QSpacerItem(inner, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

} // namespace

void show_message(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("message"));
    fit_title(box);
    box.exec();
}

bool ask_yes_no(QWidget* parent, const QString& object_name, const QString& text, const QString& title,
                bool yes_by_default)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setObjectName(object_name);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    yes->setObjectName(QStringLiteral("yes"));
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    no->setObjectName(QStringLiteral("no"));
    // The answer that loses nothing is the one a stray key gives.
    box.setDefaultButton(yes_by_default ? yes : no);
    box.setEscapeButton(no);
    fit_title(box);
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
