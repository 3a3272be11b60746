/*
 * Starts sections from menu items and toolbar keys in a shown main window, then checks the
 * document text, the visible lists and "+" labels, and the list entries. Phrases a test needs are
 * stored in the sandbox before the window is made. From there a test uses a menu item or its
 * toolbar twin, clicks entries and compares the whole document text. The four sections with a
 * shared list go through one data-driven test; the complaints, the discharge starter and the
 * examinations have tests of their own.
 */
#include "app/phrase_vocabulary.h"
#include "panel_driving.h"
#include "support/test_support.h"
#include "widgets/press_label.h"

#include <QFrame>
#include <QPlainTextEdit>

using namespace kovir;
using namespace kovir::test;

// The seven commands that start a section from a panel: toggles, headings, loaded lists.
class TestListSections : public QObject {
    Q_OBJECT

    // Only the given one of Label2..Label6 shows (0: none).
    static bool only_label(MainWindow& w, int shown)
    {
        // isHidden() reads the label's own flag, so the answer holds even while the panel around
        // it is closed. Equality means a wrong state: with shown = 3, label 3 must not be hidden
        // and label 4 must be.
        for (int n = 2; n <= 6; ++n)
            if (w.plus_label(n)->isHidden() == (n == shown))
                return false;
        return true;
    }

private slots:
    // A row gives the menu item, its toolbar key, the store section of its phrases, the number of
    // its "+" label, the heading it writes, and the built-in entries that come before the stored
    // ones.
    void shared_list_section_data()
    {
        QTest::addColumn<QString>("menu_item");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("fixed");
        QTest::newRow("Назначения") << "prot10"
                                    << "nasnach"
                                    << "db2" << 3 << "Назначения: " << QStringList();
        QTest::newRow("Выписан") << "prot11"
                                 << "vipis"
                                 << "db3" << 4 << "Выписан " << discharge_outcomes();
        QTest::newRow("Рекомендации") << "prot13"
                                      << "rek"
                                      << "db4" << 5 << "Рекомендации: " << QStringList();
        QTest::newRow("Заключение") << "prot14"
                                    << "sakluch"
                                    << "db5" << 6 << "Заключение: " << QStringList();
    }
    // Opens, closes and reopens one section. expected holds the running document text, so a stray
    // write at one step shows up in the next comparison.
    void shared_list_section()
    {
        QFETCH(QString, menu_item);
        QFETCH(QString, key);
        QFETCH(QString, section);
        QFETCH(int, label);
        QFETCH(QString, heading);
        QFETCH(QStringList, fixed);
        Sandbox sb;
        store_list(sb, section, {"фраза один", "фраза два"});
        auto w = shown_window(sb);
        w->set_document_text("Текст");
        // Taken while the panel is closed: the document moves down by the panel's height on
        // opening and must come back to this value on closing.
        const int closed_top = w->document_edit()->geometry().top();
        const QStringList loaded = fixed + QStringList{"фраза один", "фраза два"};

        trigger_menu(w.get(), menu_item);
        QString expected = "Текст\r\n" + heading;
        QCOMPARE(w->get_document_text(), expected);
        QVERIFY(w->phrase_panel_open());
        QVERIFY(w->shared_list()->isVisible());
        QVERIFY(w->complaint_list()->isHidden());
        QVERIFY(only_label(*w, label));
        QCOMPARE(items(w->shared_list()), loaded);
        QCOMPARE(w->document_edit()->geometry().top(), closed_top + w->phrase_panel()->height());

        click_item(w->shared_list(), "фраза два");
        QCOMPARE(w->get_document_text(), expected += "фраза два; ");

        w->dispatch_toolbar_key(key); // the twin closes it and writes nothing
        QCOMPARE(w->get_document_text(), expected);
        QVERIFY(!w->phrase_panel_open());
        QVERIFY(w->phrase_panel()->isHidden());
        QVERIFY(w->shared_list()->isHidden());
        // Closing hides the list without emptying it, and the reopening below must show the same
        // entries once, not twice.
        QCOMPARE(items(w->shared_list()), loaded);
        QCOMPARE(w->document_edit()->geometry().top(), closed_top);

        w->dispatch_toolbar_key(key); // and opens it again with the heading again
        QCOMPARE(w->get_document_text(), expected += "\r\n" + heading);
        QVERIFY(w->shared_list()->isVisible());
        QCOMPARE(items(w->shared_list()), loaded);
    }

    // The built-in outcomes are offered even with nothing stored. Row 0 has a double space and a
    // trailing space of its own, which come through unchanged between the heading and the "; ".
    void discharged_with_no_stored_outcomes()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        w->dispatch_toolbar_key("vipis");
        QCOMPARE(items(w->shared_list()), discharge_outcomes());
        click_row(w->shared_list(), 0);
        QCOMPARE(w->get_document_text(), QString("\r\nВыписан с  улучшением по окончании курса лечения ; "));
    }

    void complaints_toggle_writes_nothing()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        trigger_menu(w.get(), "prot5");
        QVERIFY(w->phrase_panel_open());
        QVERIFY(w->complaint_list()->isVisible());
        QVERIFY(w->shared_list()->isHidden());
        QVERIFY(only_label(*w, 2));
        QCOMPARE(items(w->complaint_list()), builtin_complaints());
        w->dispatch_toolbar_key("galob");
        QVERIFY(!w->phrase_panel_open());
        QVERIFY(!w->complaint_list()->isHidden()); // still the list of the hidden panel
        QCOMPARE(w->get_document_text(), QString());
    }

    // Using another section while the panel is open closes it and writes no heading; the second
    // use opens it and writes one, except for the complaints. A shared section's entries load on
    // the first use already, though coming from the complaints the shared list stays hidden until
    // the second.
    void switching_lists_takes_two_uses()
    {
        Sandbox sb;
        store_list(sb, "db2", {"назначение"});
        store_list(sb, "db4", {"рекомендация"});
        auto w = shown_window(sb);

        trigger_menu(w.get(), "prot5");
        w->dispatch_toolbar_key("rek"); // closes; the recommendations are loaded already
        QVERIFY(!w->phrase_panel_open());
        QVERIFY(!w->complaint_list()->isHidden());
        QVERIFY(w->shared_list()->isHidden());
        QCOMPARE(items(w->shared_list()), QStringList{"рекомендация"});
        QCOMPARE(w->get_document_text(), QString());

        w->dispatch_toolbar_key("rek");
        QVERIFY(w->phrase_panel_open());
        QVERIFY(w->shared_list()->isVisible());
        QVERIFY(w->complaint_list()->isHidden());
        QVERIFY(only_label(*w, 5));
        QCOMPARE(w->get_document_text(), QString("\r\nРекомендации: "));

        trigger_menu(w.get(), "prot10"); // from one shared section to another
        QVERIFY(!w->phrase_panel_open());
        QCOMPARE(items(w->shared_list()), QStringList{"назначение"});
        trigger_menu(w.get(), "prot10");
        QVERIFY(only_label(*w, 3));
        click_item(w->shared_list(), "назначение");
        QCOMPARE(w->get_document_text(), QString("\r\nРекомендации: \r\nНазначения: назначение; "));

        // Unlike the move away from the complaints above, where the old list stayed chosen until
        // the second use, this one changes list and label with the closing itself.
        trigger_menu(w.get(), "prot5"); // back to the complaints: closes and switches
        QVERIFY(!w->phrase_panel_open());
        QVERIFY(!w->complaint_list()->isHidden());
        QVERIFY(w->shared_list()->isHidden());
        QVERIFY(only_label(*w, 2));
        trigger_menu(w.get(), "prot5");
        QVERIFY(w->complaint_list()->isVisible());
        QCOMPARE(w->get_document_text(), QString("\r\nРекомендации: \r\nНазначения: назначение; "));
    }

    // Both uses of the command set the complaint counter to 0, and a complaint clicked at 0 gets
    // the lead-in. So зуд gives "Жалобы на зуд; " and counts 1, the command resets that to 0, and
    // сыпь gives "Жалобы на сыпь; " after the new heading.
    void at_discharge_twice()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        trigger_menu(w.get(), "prot5");
        click_item(w->complaint_list(), "зуд");
        QCOMPARE(int(w->complaint_clicks()), 1);

        trigger_menu(w.get(), "prot12");
        QVERIFY(w->starter_panel()->isVisible());
        QCOMPARE(int(w->complaint_clicks()), 0);
        QCOMPARE(w->get_document_text(), QString("Жалобы на зуд; \r\nПри выписке: "));

        click_item(w->complaint_list(), "сыпь");
        w->dispatch_toolbar_key("Pr_vipis");
        QVERIFY(w->starter_panel()->isHidden());
        QCOMPARE(int(w->complaint_clicks()), 0);
        QCOMPARE(w->get_document_text(), QString("Жалобы на зуд; \r\nПри выписке: Жалобы на сыпь; "));
        QVERIFY(w->phrase_panel_open()); // the other panels are left alone
    }

    // Stored entries join the built-in ones on the first opening, not when the window is made, and
    // a later opening must not add them again. The command writes no heading and leaves the phrase
    // panel closed.
    void examinations_list_each_stored_entry_once()
    {
        Sandbox sb;
        store_list(sb, "db", {"Дерматоскопия", "RW"});
        auto w = shown_window(sb);
        const QStringList full = builtin_examinations() + QStringList{"Дерматоскопия", "RW"};
        QCOMPARE(items(w->examination_list()), builtin_examinations());

        trigger_menu(w.get(), "prot9");
        QVERIFY(w->examinations_panel()->isVisible());
        QVERIFY(w->plus_label(1)->isVisible());
        QCOMPARE(items(w->examination_list()), full);
        w->dispatch_toolbar_key("obsled");
        QVERIFY(w->examinations_panel()->isHidden());
        QCOMPARE(items(w->examination_list()), full);
        trigger_menu(w.get(), "prot9");
        QVERIFY(w->examinations_panel()->isVisible());
        QCOMPARE(items(w->examination_list()), full);
        QVERIFY(!w->phrase_panel_open());
        QCOMPARE(w->get_document_text(), QString());
    }

    // The count under "i" decides how many entries are read. Text that is no number counts as 0,
    // so the entry stored beside it stays out, yet the section opens and writes its heading.
    void unreadable_count_loads_no_phrases()
    {
        Sandbox sb;
        sb.store->save_setting("db2", "i", "три");
        sb.store->save_setting("db2", "obs (0)", "назначение");
        auto w = shown_window(sb);
        trigger_menu(w.get(), "prot10");
        QVERIFY(w->phrase_panel_open());
        QCOMPARE(w->shared_list()->count(), 0);
        QCOMPARE(w->get_document_text(), QString("\r\nНазначения: "));
    }
};

QTEST_MAIN(TestListSections)
#include "tst_list_sections.moc"
