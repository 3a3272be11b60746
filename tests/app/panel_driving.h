#pragma once

// Driving the main window's lists, menus and toolbar the way the doctor does.

#include "app/main_window.h"
#include "support/test_support.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>

namespace kovir::test {

inline std::unique_ptr<MainWindow> shown_window(Sandbox& sb)
{
    auto w = sb.main_window();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("main window not exposed");
    return w;
}

// A numbered list of the "obs (n)" kind written straight into the store.
inline void store_list(Sandbox& sb, const QString& section, const QStringList& entries)
{
    sb.store->save_setting(section, "i", QString::number(entries.size()));
    for (int n = 0; n < entries.size(); ++n)
        sb.store->save_setting(section, QString("obs (%1)").arg(n), entries[n]);
    sb.store->sync();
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
    const QModelIndex index = combo->model()->index(row, 0);
    view->scrollTo(index); // the list shows ten entries at a time
    const QRect r = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace kovir::test
