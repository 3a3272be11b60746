/*
 * Checks what a click on the main window's phrase lists writes into the document, and when. The
 * wording of a complaint depends on the document kind in the Sandbox's current case and on the
 * window's count of complaint clicks, which decides whether a lead-in comes first. Menu and
 * toolbar commands open panels, write headings or put that count back to 0, so the order of steps
 * in a test matters. The last test checks that panels built late match those built with the
 * window.
 */
#include "app/phrase_vocabulary.h"
#include "composition_root.h"
#include "panel_driving.h"
#include "support/test_support.h"
#include "widgets/press_label.h"

#include <QFrame>
#include <QPlainTextEdit>

using namespace kovir;
using namespace kovir::test;

// The lists' actions, picked by clicking the real lists of the main window.
class TestPhrasePanels : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the picks in order and the exact text they append. From the second pick on, a
    // plain complaint brings a space before it and "; " after it, so зуд then сыпь has two spaces
    // between them.
    void complaint_phrasing_data()
    {
        QTest::addColumn<bool>("epicrisis");
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QString>("added");
        QTest::newRow("epicrisis: first complaint starts a line with the lead-in")
            << true << QStringList{"зуд", "сыпь"} << "\r\nПоступил(а)с жалобами на зуд;  сыпь; ";
        QTest::newRow("epicrisis: Данные симптомы is a complaint like any other")
            << true << QStringList{"зуд", "Данные симптомы", "беспокоят постоянно"}
            << "\r\nПоступил(а)с жалобами на зуд;  Данные симптомы;  беспокоят постоянно; ";
        // The lead-in belongs to the first pick only, so жалоб нет uses it up and зуд follows
        // bare.
        QTest::newRow("epicrisis: жалоб нет, then a complaint without lead-in")
            << true << QStringList{"жалоб нет", "зуд"} << "\r\nПри поступлении жалоб не предъявлял(а). зуд; ";
        QTest::newRow("epicrisis: жалобы прежние is a plain complaint")
            << true << QStringList{"жалобы прежние"} << "\r\nПоступил(а)с жалобами на жалобы прежние; ";
        // Outside an epicrisis, Данные симптомы as a later pick gets no semicolon; the frequency
        // picked next completes the phrase and closes it with "; ".
        QTest::newRow("examination: Данные симптомы waits for its frequency")
            << false << QStringList{"зуд", "Данные симптомы", "беспокоят постоянно"}
            << "Жалобы на зуд;  Данные симптомы  беспокоят постоянно; ";
        QTest::newRow("examination: жалоб нет first uses up the lead-in")
            << false << QStringList{"жалоб нет", "зуд"} << "Жалоб нет. зуд; ";
        // Here the item becomes a sentence with a capital letter and a full stop, unlike in the
        // epicrisis, where it is listed as a complaint.
        QTest::newRow("examination: жалобы прежние after a complaint")
            << false << QStringList{"зуд", "жалобы прежние"} << "Жалобы на зуд; Жалобы прежние.";
        QTest::newRow("examination: the first pick takes the lead-in even if Данные симптомы")
            << false << QStringList{"Данные симптомы"} << "Жалобы на Данные симптомы; ";
        QTest::newRow("examination: trailing space of an item kept; stored complaint")
            << false << QStringList{"повышение температуры ", "шелушение"}
            << "Жалобы на повышение температуры ;  шелушение; ";
    }
    void complaint_phrasing()
    {
        QFETCH(bool, epicrisis);
        QFETCH(QStringList, picks);
        QFETCH(QString, added);
        Sandbox sb;
        // Stored before the window is made, so that List1 has шелушение for the last row.
        sb.store->save_setting("db1", "i", "1");
        sb.store->save_setting("db1", "obs (0)", "шелушение");
        sb.current.document_kind = epicrisis ? DocumentKind::Epicrisis : DocumentKind::None;
        auto w = shown_window(sb);
        // Text already in place shows that picks add to the document and that prot5 itself writes
        // nothing.
        w->set_document_text("Осмотр.");
        trigger_menu(w.get(), "prot5");
        QListWidget* list1 = list_named(w.get(), "List1");
        QVERIFY(list1->isVisible());
        for (const QString& pick : picks)
            click_item(list1, pick);
        QCOMPARE(w->get_document_text(), "Осмотр." + added);
        // Every pick counts, жалоб нет and Данные симптомы included.
        QCOMPARE(int(w->complaint_clicks()), int(picks.size()));
    }

    // The count outlives the text: after clearing, сыпь comes without a lead-in and the count goes
    // to 2. Pr_vipis and prot12 put it back to 0, so the next complaint starts with Жалобы на
    // again.
    void counter_resets_only_at_discharge_heading()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        QListWidget* list1 = list_named(w.get(), "List1");
        w->dispatch_toolbar_key("galob");
        click_item(list1, "зуд");
        QCOMPARE(w->get_document_text(), QString("Жалобы на зуд; "));

        trigger_menu(w.get(), "prot1"); // "Очистить" leaves the counter alone
        QCOMPARE(w->get_document_text(), QString());
        click_item(list1, "сыпь");
        QCOMPARE(w->get_document_text(), QString(" сыпь; "));
        QCOMPARE(int(w->complaint_clicks()), 2);

        w->dispatch_toolbar_key("Pr_vipis");
        QCOMPARE(int(w->complaint_clicks()), 0);
        click_item(list1, "боль");
        QCOMPARE(w->get_document_text(), QString(" сыпь; \r\nПри выписке: Жалобы на боль; "));
        // No second discharge heading is written here, yet the count is still reset, so зуд gets a
        // lead-in of its own.
        trigger_menu(w.get(), "prot12");
        QCOMPARE(int(w->complaint_clicks()), 0);
        click_item(list1, "зуд");
        QCOMPARE(w->get_document_text(), QString(" сыпь; \r\nПри выписке: Жалобы на боль; Жалобы на зуд; "));
    }

    // expected grows inside the QCOMPARE calls, which evaluate their arguments once. Each check
    // covers the whole text so far, so a phrase written twice fails at the step that caused it.
    void each_selection_acts_once()
    {
        Sandbox sb;
        sb.store->save_setting("db2", "i", "3");
        sb.store->save_setting("db2", "obs (0)", "а");
        sb.store->save_setting("db2", "obs (1)", "б");
        sb.store->save_setting("db2", "obs (2)", "в");
        auto w = shown_window(sb);
        trigger_menu(w.get(), "prot10");
        QListWidget* list2 = list_named(w.get(), "List2");
        QCOMPARE(items(list2), QStringList({"а", "б", "в"}));
        // Opening the panel writes this heading before anything is picked.
        QString expected = "\r\nНазначения: ";
        QCOMPARE(w->get_document_text(), expected);

        click_row(list2, 0);
        QCOMPARE(w->get_document_text(), expected += "а; ");
        click_row(list2, 0); // the selected item again
        QCOMPARE(w->get_document_text(), expected += "а; ");
        QTest::keyClick(list2, Qt::Key_Down);
        QCOMPARE(w->get_document_text(), expected += "б; ");
        click_row(list2, 2); // a click that moves the selection acts once
        QCOMPARE(w->get_document_text(), expected += "в; ");
        // A double click adds the phrase once, not once for each press.
        QTest::mouseDClick(list2->viewport(), Qt::LeftButton, {}, list2->visualItemRect(list2->item(0)).center());
        QCOMPARE(w->get_document_text(), expected += "а; ");
        click_row(list2, 0, Qt::ControlModifier); // deselects: nothing is picked
        QVERIFY(list2->selectedItems().isEmpty());
        QCOMPARE(w->get_document_text(), expected);
        // Deselecting leaves row 0 as the current one, so Down goes to row 1 and picks б.
        QTest::keyClick(list2, Qt::Key_Down);
        QCOMPARE(w->get_document_text(), expected += "б; ");
    }

    // Starter picks write their text, except жалобы на: it writes nothing, sets the document kind
    // to None and leaves the phrase panel open. The next complaint therefore begins with Жалобы на
    // and not with the epicrisis lead-in used earlier.
    void section_starter_picks()
    {
        Sandbox sb;
        sb.current.document_kind = DocumentKind::Epicrisis;
        auto w = shown_window(sb);
        QListWidget* list3 = list_named(w.get(), "List3");
        QCOMPARE(items(list3), kovir::section_starters());
        trigger_menu(w.get(), "prot5");
        click_item(w->complaint_list(), "зуд");
        trigger_menu(w.get(), "prot12");
        QVERIFY(list3->isVisible());
        QString expected = "\r\nПоступил(а)с жалобами на зуд; \r\nПри выписке: ";
        QCOMPARE(w->get_document_text(), expected);

        click_item(list3, "жалоб нет");
        click_item(list3, "жалобы прежние");
        click_item(list3, "Локальный статус прежний");
        QCOMPARE(w->get_document_text(), expected += "жалоб нет. жалобы прежние. Локальный статус прежний.");

        click_item(list3, "жалобы на");
        QCOMPARE(w->get_document_text(), expected);
        QCOMPARE(sb.current.document_kind, DocumentKind::None);
        QVERIFY(w->phrase_panel_open());
        click_item(w->complaint_list(), "зуд");
        QCOMPARE(w->get_document_text(), expected += "Жалобы на зуд; ");
    }

    void complaints_on_request_show_the_complaint_list_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("phrase panel closed") << QString();
        QTest::newRow("phrase panel open on the shared list") << "prot13";
    }
    void complaints_on_request_show_the_complaint_list()
    {
        QFETCH(QString, before);
        Sandbox sb;
        auto w = shown_window(sb);
        if (!before.isEmpty())
            trigger_menu(w.get(), before);
        trigger_menu(w.get(), "prot12");
        // Taken after the commands, which can write headings of their own, so only the click on
        // жалобы на is measured.
        const QString text = w->get_document_text();
        click_item(list_named(w.get(), "List3"), "жалобы на");
        QCOMPARE(w->get_document_text(), text);
        QVERIFY(w->phrase_panel_open());
        QVERIFY(w->phrase_panel()->isVisible());
        QVERIFY(w->complaint_list()->isVisible());
        QVERIFY(w->shared_list()->isHidden());
        // Label2 opens the complaints editor, so of labels 2 to 6 it alone may show beside the
        // complaint list.
        for (int n = 2; n <= 6; ++n)
            QCOMPARE(w->plus_label(n)->isHidden(), n != 2);
        // QRect::bottom() is top + height - 1: a panel at 0 with height 100 gives 99, and a text
        // field starting at 100 passes.
        QVERIFY(w->document_edit()->geometry().top() >= w->phrase_panel()->geometry().bottom());
    }

    // At start the hidden panels are built just after the window's first paint, or by a command
    // that needs them before it: either way laid out and wired as when built with the window.
    void quick_panels_wait_for_the_first_paint_data()
    {
        QTest::addColumn<bool>("command_before_paint");
        QTest::newRow("built after the first paint") << false;
        QTest::newRow("built by a command before it") << true;
    }
    void quick_panels_wait_for_the_first_paint()
    {
        QFETCH(bool, command_before_paint);
        Sandbox sb;
        store_list(sb, "db1", {"шелушение"});
        // The reference window, with its panels already built; geometry and list contents are
        // compared with it below.
        auto at_once = shown_window(sb);

        auto w = create_main_window(*sb.store, sb.current, sb.state, sb.data_folder(), program_modules(), true,
                                    QuickPanelsBuilt::AfterFirstPaint);
        // List1 is absent at this point, not merely hidden, so anything that looks it up needs the
        // panels built first.
        QVERIFY(!w->quick_panels_built());
        QVERIFY(!list_named(w.get(), "List1"));
        if (command_before_paint) {
            trigger_menu(w.get(), "prot9"); // the examinations panel
            QVERIFY(w->quick_panels_built());
            trigger_menu(w.get(), "prot9");
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // QTRY_VERIFY keeps events running while it waits, which the build after the first paint
        // depends on.
        QTRY_VERIFY(w->quick_panels_built());
        for (const char* name : {"Frame1", "Frame2", "Frame3", "List1", "List2", "List3", "List20", "Label1", "Label2"})
            QCOMPARE(w->findChild<QWidget*>(name)->geometry(), at_once->findChild<QWidget*>(name)->geometry());
        QCOMPARE(items(list_named(w.get(), "List1")), items(list_named(at_once.get(), "List1")));

        // Equal geometry does not show that signals are connected, so a pick must still write its
        // text and the label must still open its editor.
        trigger_menu(w.get(), "prot5");
        click_item(w->complaint_list(), "шелушение");
        QCOMPARE(w->get_document_text(), QString("Жалобы на шелушение; "));
        // Made before the click, because the modal editor would otherwise wait with nothing to
        // close it.
        ModalExpectation editor("galob_add", [](QWidget* dialog) { dialog->close(); });
        QTest::mouseClick(w->plus_label(2), Qt::LeftButton);
        QVERIFY(editor.opened());
    }
};

QTEST_MAIN(TestPhrasePanels)
#include "tst_phrase_panels.moc"
