/*
 * Checks the path from a command's table row to its handler and its dialog. The registry is tried
 * alone first, then the table, then whole windows made by create_main_window with one module or
 * with the sandbox's usual set. Menu items and toolbar buttons are QActions found by object name,
 * so the names in the table must match those in the window. The last test triggers menu items and
 * looks at the dialogs while they are open.
 */
#include "app/command_registry.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "composition_root.h"
#include "support/test_support.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using namespace kovir;
using kovir::test::ModalExpectation;
using kovir::test::Sandbox;

class TestCommands : public QObject {
    Q_OBJECT

private slots:
    void a_command_is_bound_once()
    {
        CommandRegistry registry;
        int first = 0, second = 0;
        QVERIFY(!registry.is_bound(CommandId::About));
        QVERIFY(registry.bind(CommandId::About, [&] { ++first; }));
        // The second bind must report false and leave the first handler in place; the counters
        // below tell which of the two ran.
        QVERIFY(!registry.bind(CommandId::About, [&] { ++second; }));
        // An empty handler is refused, so a command cannot count as bound and then do nothing.
        QVERIFY(!registry.bind(CommandId::Clear, nullptr));
        registry.run(CommandId::About);
        registry.run(CommandId::Clear); // unbound: nothing happens
        QCOMPARE(first, 1);
        QCOMPARE(second, 0);
    }

    // The table is looked up by the command's number: row i must be command i's.
    void each_row_at_its_commands_place()
    {
        QVERIFY(commands_in_order());
        QSet<QString> items;
        for (const CommandRow& row : command_table())
            items.insert(row.menu_item);
        // The set drops repeated names, so a size equal to kCommandCount shows that no two rows
        // share a menu item.
        QCOMPARE(std::size_t(items.size()), kCommandCount);
    }

    // A window whose only module binds one command: the others are disabled, menu item and button.
    void commands_no_module_bound_are_disabled()
    {
        Sandbox sb;
        int runs = 0;
        // The module list replaces the usual one. This module ignores the window and the run state
        // and binds Search alone.
        const std::vector<CommandModule> one_module
            = {[&runs](CommandRegistry& c, MainWindow&, RunState&) { c.bind(CommandId::Search, [&runs] { ++runs; }); }};
        auto w = create_main_window(*sb.store, sb.current, sb.state, sb.data_folder(), one_module);
        // "s2" is the menu item of Search and "sorch" its toolbar button: one binding must enable
        // both.
        QVERIFY(w->findChild<QAction*>("s2")->isEnabled());
        QVERIFY(w->findChild<QAction*>("sorch")->isEnabled());
        QVERIFY(!w->findChild<QAction*>("prot3")->isEnabled());
        QVERIFY(!w->findChild<QAction*>("vrach")->isEnabled());
        QVERIFY(!w->findChild<QAction*>("about1")->isEnabled());
        // The window's own commands stay bound.
        QVERIFY(w->findChild<QAction*>("prot1")->isEnabled());
        // Triggered through the button only, so a count of 1 also shows that the button reaches
        // the handler once, not twice.
        w->findChild<QAction*>("sorch")->trigger();
        QCOMPARE(runs, 1);
    }

    // A menu item or toolbar button that can be pressed always has a handler, and one that has
    // none is disabled rather than silently dead.
    void enabled_exactly_when_bound()
    {
        Sandbox sb;
        auto w = sb.main_window();
        for (const CommandRow& row : command_table()) {
            const bool bound = w->commands().is_bound(row.id);
            auto* item = w->findChild<QAction*>(row.menu_item);
            QVERIFY2(item, qPrintable(row.menu_item));
            // Compared with bound in both directions: an enabled item without a handler fails, and
            // so does a disabled item that has one.
            QVERIFY2(item->isEnabled() == bound, qPrintable(row.menu_item));
            // An empty toolbar_key means the command has no button, so there is nothing to look
            // up.
            if (!row.toolbar_key.isEmpty()) {
                auto* button = w->findChild<QAction*>(row.toolbar_key);
                QVERIFY2(button, qPrintable(row.toolbar_key));
                QVERIFY2(button->isEnabled() == bound, qPrintable(row.toolbar_key));
            }
        }
        // Every command of the program has its handler.
        for (const CommandRow& row : command_table())
            QVERIFY2(w->commands().is_bound(row.id), qPrintable(row.menu_item));
    }

    // Every dialog a command opens is modal and centred on the screen.
    void dialogs_open_modal_and_centred_data()
    {
        // Each row pairs a menu item with the object name of the dialog it must open. A dialog may
        // share its name with a toolbar button, as "sorch" does; the lookup by QAction type keeps
        // them apart.
        QTest::addColumn<QString>("menu_item");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Врач") << "prot3"
                              << "vrach";
        QTest::newRow("Больной") << "prot4"
                                 << "bolnoy";
        QTest::newRow("Анамнез") << "prot6"
                                 << "anamnes";
        QTest::newRow("Объективно") << "prot7"
                                    << "obekt";
        QTest::newRow("Status Localis") << "prot8"
                                        << "sl";
        QTest::newRow("Поиск") << "s2"
                               << "sorch";
        QTest::newRow("Отчёт отделения") << "s3"
                                         << "otchet";
        QTest::newRow("Рекомендации") << "bd1"
                                      << "rec_add";
        QTest::newRow("Заключения") << "bd2"
                                    << "sacluch_add";
        QTest::newRow("Назначения") << "bd3"
                                    << "nasnach_add";
        QTest::newRow("Обследования") << "bd4"
                                      << "obs_add";
        QTest::newRow("Жалобы") << "bd5"
                                << "galob_add";
        QTest::newRow("Мастер бланка") << "mnuBlank1"
                                       << "blank";
        QTest::newRow("О программе") << "about1"
                                     << "frmabout";
    }
    void dialogs_open_modal_and_centred()
    {
        QFETCH(QString, menu_item);
        QFETCH(QString, dialog);
        Sandbox sb;
        auto w = sb.main_window();
        w->show();
        bool modal = false;
        QPoint offset;
        {
            // The expectation must stand before the trigger, because the dialog is inspected while
            // it is open. The values are copied out here and checked after the block.
            ModalExpectation expect(dialog, [&](QWidget* d) {
                modal = d->isModal();
                offset = d->frameGeometry().center() - QGuiApplication::primaryScreen()->geometry().center();
            });
            w->findChild<QAction*>(menu_item)->trigger();
            QVERIFY(expect.opened());
        }
        QVERIFY(modal);
        // One pixel of slack covers integer rounding. On a screen 1920 wide the centre is 959; a
        // frame 400 wide whose left edge is at 759 has its centre at 958, an offset of -1.
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
