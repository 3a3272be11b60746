#pragma once

// Driving the anamnesis and self-treatment dialogs the way the doctor does.

#include "../app/panel_driving.h"
#include "support/test_support.h"
#include "widgets/composition_box.h"
#include "widgets/simple_combo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace kovir::test {

enum class Via { Menu, Toolbar };

inline void open_anamnesis(MainWindow* w, Via via)
{
    if (via == Via::Menu) {
        trigger_menu(w, "prot6");
        return;
    }
    auto* button = w->findChild<QToolButton*>("anam");
    QVERIFY2(button, "no toolbar button anam");
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs action inside the anamnesis dialog opened from the menu or the toolbar; false if it never opened.
inline bool in_anamnesis(MainWindow* w, Via via, const std::function<void(QWidget*)>& action)
{
    bool opened = false;
    auto pending = on_modal("anamnes", [&](QWidget* d) {
        opened = true;
        action(d);
    });
    open_anamnesis(w, via);
    *pending = false;
    return opened;
}

// Brings the tab holding the widget to the front, as the doctor must before he can reach it.
inline void bring_to_front(QWidget* widget)
{
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(p);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(widget) && tabs->currentIndex() != i) {
                tabs->setCurrentIndex(i);
                // Lets the tab lay itself out, so a click lands where the doctor sees the control.
                QCoreApplication::processEvents();
            }
    }
}

template <typename T = QWidget>
T* control(QWidget* dialog, const char* name)
{
    T* w = dialog->findChild<T*>(QLatin1String(name));
    if (!w)
        qWarning("no control %s in %s", name, qPrintable(dialog->objectName()));
    return w;
}

// Clicks a button, an option or a check box where the doctor would, its tab brought to the front first.
inline void click_control(QWidget* dialog, const char* name)
{
    auto* b = control<QAbstractButton>(dialog, name);
    QVERIFY2(b, name);
    bring_to_front(b);
    // An option or a check box reacts only on its mark and caption, not on the whole width it is given.
    const bool marked = b->inherits("QRadioButton") || b->inherits("QCheckBox");
    QTest::mouseClick(b, Qt::LeftButton, {}, marked ? QPoint(6, b->height() / 2) : QPoint());
}

inline void type_into(QWidget* dialog, const char* name, const QString& text)
{
    QWidget* w = control(dialog, name);
    QVERIFY2(w, name);
    if (auto* combo = qobject_cast<SimpleCombo*>(w))
        w = combo->edit();
    bring_to_front(w);
    w->setFocus();
    type_text(w, text);
}

// The composed text, CR LF as it goes into the document.
inline QString composed(QWidget* dialog, const char* name = "Text1")
{
    auto* box = control<CompositionBox>(dialog, name);
    return box ? box->text() : QStringLiteral("<none>");
}

inline QStringList entries_of(QWidget* dialog, const char* name)
{
    auto* combo = control<SimpleCombo>(dialog, name);
    return combo ? combo->entries() : QStringList{"<none>"};
}

// A click on an entry of a simple combo: selects it and copies it into the edit field.
inline void click_entry(QWidget* dialog, const char* name, const QString& entry)
{
    auto* combo = control<SimpleCombo>(dialog, name);
    QVERIFY2(combo, name);
    bring_to_front(combo);
    click_item(combo->list(), entry);
}

inline void double_click_entry(QWidget* dialog, const char* name, const QString& entry)
{
    auto* combo = control<SimpleCombo>(dialog, name);
    QVERIFY2(combo, name);
    bring_to_front(combo);
    QListWidget* list = combo->list();
    const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(entry));
    list->scrollToItem(found.first());
    // What a real double-click delivers: press, release, double-click, release.
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// A numbered list whose item keys are "<section>(n)", written straight into the store.
inline void store_section_list(Sandbox& sb, const QString& section, const QString& count_key, const QStringList& entries)
{
    sb.store->save_setting(section, count_key, QString::number(entries.size()));
    for (int n = 0; n < entries.size(); ++n)
        sb.store->save_setting(section, QStringLiteral("%1(%2)").arg(section).arg(n), entries[n]);
    sb.store->sync();
}

// Every key of a section as another run would read it from disk: "key=value", sorted.
inline QStringList on_disk(const Sandbox& sb, const QString& section)
{
    auto disk = sb.reopen_store();
    QStringList out;
    for (const QString& key : disk->keys(section))
        out << key + "=" + disk->get_setting(section, key);
    out.sort();
    return out;
}

} // namespace kovir::test
