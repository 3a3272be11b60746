#pragma once

// Driving the main window's lists, menus and toolbar the way the doctor does.

#include "app/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>

namespace kovir::test {

inline QStringList items_of(const QListWidget* list)
{
    QStringList out;
    for (int n = 0; n < list->count(); ++n)
        out << list->item(n)->text();
    return out;
}

inline QStringList items_of(const QComboBox* combo)
{
    QStringList out;
    for (int n = 0; n < combo->count(); ++n)
        out << combo->itemText(n);
    return out;
}

inline QListWidget* list_named(QWidget* window, const char* name)
{
    return window->findChild<QListWidget*>(QLatin1String(name));
}

// Clicks the item at row, scrolling it into view first.
inline void click_row(QListWidget* list, int row, Qt::KeyboardModifiers mods = {})
{
    QListWidgetItem* item = list->item(row);
    QVERIFY2(item, qPrintable(QStringLiteral("no row %1 in %2").arg(row).arg(list->objectName())));
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(item).center());
}

// Clicks the first item with the given text.
inline void click_item(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no \"%1\" in %2").arg(text, list->objectName())));
    click_row(list, list->row(found.first()));
}

inline void trigger_menu(QWidget* window, const QString& name)
{
    auto* action = window->findChild<QAction*>(name);
    QVERIFY2(action, qPrintable(name));
    action->trigger();
}

// Picks an entry of a drop-down by clicking it in the open list.
inline void pick_in_combo(QComboBox* combo, int row)
{
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QRect r = view->visualRect(combo->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace kovir::test
