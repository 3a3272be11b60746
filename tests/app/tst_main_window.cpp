/*
 * Checks the main window as a whole: its saved geometry, the start and end of the program, the
 * layout of document and panels, menus, toolbar icons, status bar, document text and help. A test
 * makes its own Sandbox, puts settings or files there if it needs them, and only then creates the
 * window, which reads them as it is built. What a closing window saved is read back through a
 * reopened store. The layout rule is tested twice, as pure arithmetic on numbers and as real
 * widgets on a shown window.
 */
#include "app/commands.h"
#include "app/glyph_tile.h"
#include "app/main_layout.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "support/test_support.h"
#include "widgets/press_label.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>

#include <map>

using namespace kovir;
using kovir::test::Sandbox;

class TestMainWindow : public QObject {
    Q_OBJECT

    QStringList* closed_order_ = nullptr;

protected:
    // Notes the object name of a watched window at its Close event, in order of arrival, while a
    // test has closed_order_ set; with the pointer null nothing is recorded. Passing the event on
    // to the base class lets the window close as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && closed_order_)
            *closed_order_ << watched->objectName();
        return QObject::eventFilter(watched, event);
    }

    // Fires a command as its menu item would, found by object name. A failed QVERIFY2 leaves this
    // helper and not the calling test, which runs on to its own checks with the failure recorded.
    static void trigger(QWidget* w, const QString& name)
    {
        auto* action = w->findChild<QAction*>(name);
        QVERIFY2(action, qPrintable(name));
        action->trigger();
    }

private slots:
    // With nothing stored, the frame takes the designed place and size, given in fifteenths of a
    // pixel: 9930 wide is 662 px and 7350 high is 490 px.
    void first_run_geometry()
    {
        Sandbox sb;
        auto w = sb.main_window();
        const QRect g = w->frameGeometry();
        QCOMPARE(g.x(), w->to_px_x(1000));
        QCOMPARE(g.y(), w->to_px_y(1000));
        QCOMPARE(g.width(), w->to_px_x(9930));
        QCOMPARE(g.height(), w->to_px_y(7350));
        QCOMPARE(w->windowTitle(), QString("Ковирон 2.1"));
        QCOMPARE(w->objectName(), QString("frmMain"));
    }

    // Positions are stored in fifteenths of a pixel: 40 px from the left becomes 40 * 15 = 600,
    // and 30 px from the top becomes 450. The frame, not the inner size, is what is saved and
    // restored, so the second window must land exactly on the first.
    void geometry_round_trip()
    {
        Sandbox sb;
        QRect saved;
        {
            auto w = sb.main_window();
            w->show();
            w->move(40, 30);
            w->resize(700, 520);
            saved = w->frameGeometry();
            QCOMPARE(saved.topLeft(), QPoint(40, 30));
            QVERIFY(w->close());
        }
        // The first window is gone by now. Reading through a reopened store checks what reached
        // the disk, not a value held in memory.
        auto disk = sb.reopen_store();
        QCOMPARE(disk->get_setting("Settings", "MainLeft"), QString("600"));
        QCOMPARE(disk->get_setting("Settings", "MainTop"), QString("450"));
        QCOMPARE(disk->get_setting("Settings", "MainWidth"), QString::number(saved.width() * 15));
        QCOMPARE(disk->get_setting("Settings", "MainHeight"), QString::number(saved.height() * 15));
        auto again = sb.main_window();
        again->show();
        QCOMPARE(again->frameGeometry(), saved);
    }

    // Four kinds of unusable value, one per key: a word, an empty string, a number far out of
    // range, and "nan", which Qt parses as a floating-point number. Each falls back to the default
    // of its own key.
    void bad_geometry_takes_defaults()
    {
        Sandbox sb;
        sb.store->save_setting("Settings", "MainWidth", "широко");
        sb.store->save_setting("Settings", "MainLeft", "");
        sb.store->save_setting("Settings", "MainTop", "1e30");
        sb.store->save_setting("Settings", "MainHeight", "nan");
        auto w = sb.main_window();
        QCOMPARE(w->frameGeometry(), QRect(w->to_px_x(1000), w->to_px_y(1000), w->to_px_x(9930), w->to_px_y(7350)));
    }

    // The move to 300 px would be stored as 4500. The old 1500 must survive instead, because a
    // minimised window has no useful place to come back to.
    void minimised_close_keeps_stored_geometry()
    {
        Sandbox sb;
        sb.store->save_setting("Settings", "MainLeft", "1500");
        auto w = sb.main_window();
        w->show();
        w->move(300, 300);
        w->setWindowState(Qt::WindowMinimized);
        QVERIFY(w->isMinimized());
        w->close();
        QCOMPARE(sb.reopen_store()->get_setting("Settings", "MainLeft"), QString("1500"));
    }

    // Closed maximised, the window comes back maximised and returns to the normal place it had,
    // rather than starting screen-sized below the title bar.
    void maximised_close_keeps_the_normal_geometry()
    {
        Sandbox sb;
        QRect normal;
        {
            auto w = sb.main_window();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            w->move(40, 30);
            w->resize(700, 520);
            // Taken before maximising: this is the geometry the store must get, not the
            // screen-sized one.
            normal = w->frameGeometry();
            w->setWindowState(Qt::WindowMaximized);
            QTRY_VERIFY(w->isMaximized());
            // The state flag can change before the window system delivers the new size, so both
            // are awaited. Closing earlier could save the normal size merely because the frame had
            // not grown yet.
            QTRY_VERIFY(w->frameGeometry() != normal);
            QVERIFY(w->close());
        }
        auto disk = sb.reopen_store();
        QCOMPARE(disk->get_setting("Settings", "MainLeft"), QString("600"));
        QCOMPARE(disk->get_setting("Settings", "MainTop"), QString("450"));
        QCOMPARE(disk->get_setting("Settings", "MainWidth"), QString::number(normal.width() * 15));
        QCOMPARE(disk->get_setting("Settings", "MainHeight"), QString::number(normal.height() * 15));
        QCOMPARE(disk->get_setting("Settings", "MainMaximized"), QString("1"));

        auto again = sb.main_window();
        again->show();
        QTRY_VERIFY(again->isMaximized());
        QVERIFY(again->screen()->availableGeometry().contains(again->frameGeometry()));
        // Leaving the maximised state must give back the stored normal frame, and the next close
        // sets the flag to 0.
        again->setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(again->frameGeometry(), normal);
        QVERIFY(again->close());
        QCOMPARE(sb.reopen_store()->get_setting("Settings", "MainMaximized"), QString("0"));
    }

    // Closing the main window closes every other open window first, the most recent first.
    void closing_closes_the_other_windows()
    {
        Sandbox sb;
        auto w = sb.main_window();
        w->show();
        QStringList closed;
        QWidget first, second;
        first.setObjectName("first");
        second.setObjectName("second");
        for (QWidget* other : {&first, &second}) {
            // Keeps these two from counting in Qt's check for the last window closed, which can
            // end the application.
            other->setAttribute(Qt::WA_QuitOnClose, false);
            other->show();
            other->installEventFilter(this);
        }
        closed_order_ = &closed;
        w->close();
        // closed is a local of this test, so the pointer is cleared before a failing check can
        // return early and leave it dangling.
        closed_order_ = nullptr;
        QVERIFY(!first.isVisible());
        QVERIFY(!second.isVisible());
        QCOMPARE(closed, QStringList({"second", "first"}));
        QVERIFY(sb.reopen_store()->has_key("Settings", "MainLeft"));
    }

    // The exit command reports through ended and does not save the geometry as a close does, so
    // the moved window leaves no MainLeft key behind.
    void exit_ends_at_once_without_saving()
    {
        Sandbox sb;
        bool ended = false;
        auto w = sb.main_window(&ended);
        w->show();
        w->move(200, 200);
        trigger(w.get(), "prot2");
        QVERIFY(ended);
        QVERIFY(!sb.reopen_store()->has_key("Settings", "MainLeft"));
    }

    void folders_data()
    {
        QTest::addColumn<bool>("doc_exists");
        QTest::newRow("no Док: both made") << false;
        QTest::newRow("Док without Прот: nothing made") << true;
    }
    // Making the window creates the folders. Прот is made only together with a missing Док; an
    // existing Док is left as it is, even with no Прот inside.
    void folders()
    {
        QFETCH(bool, doc_exists);
        Sandbox sb;
        QDir program(sb.data_folder());
        if (doc_exists)
            QVERIFY(program.mkdir("Док"));
        auto w = sb.main_window();
        QVERIFY(program.exists("Док"));
        QCOMPARE(program.exists("Док/Прот"), !doc_exists);
    }

    // The layout rule at the designed size, the panels on the right inside the window's client area,
    // and a larger window growing the panels and their lists in the designed proportions.
    void layout_rule_data()
    {
        QTest::addColumn<float>("H");
        QTest::addColumn<float>("W");
        QTest::addColumn<float>("client"); // width inside the window's frame
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QRectF>("text1");
        QTest::addColumn<QRectF>("frame2");
        QTest::addColumn<QRectF>("list1");
        QTest::addColumn<QRectF>("frame1");
        QTest::addColumn<QRectF>("list20");
        QTest::addColumn<QRectF>("frame3");
        QTest::addColumn<QRectF>("list3");
        // The document starts at 0.08 * H = 588 and is 0.8 * W = 7944 wide and 0.8 * H = 5880
        // high. The right-hand panels begin where it ends, at 100 + 7944 = 8044, and stop 100
        // short of the client width: 9930 - 100 - 8044 = 1786.
        QTest::newRow("default, panel closed")
            << 7350.f << 9930.f << 9930.f << false << QRectF(100, 588, 7944, 5880) << QRectF(100, 588, 7944, 1575)
            << QRectF(120, 0, 7744, 1200) << QRectF(8044, 588, 1786, 3855) << QRectF(120, 0, 1546, 3345)
            << QRectF(8044, 4543, 1786, 735) << QRectF(120, 0, 1546, 615);
        // The open panel takes its 1575 from the document: the top goes to 588 + 1575 = 2163 and
        // the height to 5880 - 1575 = 4305.
        QTest::newRow("default, panel open")
            << 7350.f << 9930.f << 9930.f << true << QRectF(100, 2163, 7944, 4305) << QRectF(100, 588, 7944, 1575)
            << QRectF(120, 0, 7744, 1200) << QRectF(8044, 588, 1786, 3855) << QRectF(120, 0, 1546, 3345)
            << QRectF(8044, 4543, 1786, 735) << QRectF(120, 0, 1546, 615);
        // The client width narrows the right-hand panels, 9810 - 100 - 8044 = 1666, while the
        // document still follows W.
        QTest::newRow("default, a frame of 60 each side")
            << 7350.f << 9930.f << 9810.f << false << QRectF(100, 588, 7944, 5880) << QRectF(100, 588, 7944, 1575)
            << QRectF(120, 0, 7744, 1200) << QRectF(8044, 588, 1666, 3855) << QRectF(120, 0, 1426, 3345)
            << QRectF(8044, 4543, 1666, 735) << QRectF(120, 0, 1426, 615);
        // The document's 0.8 * 1800 = 1440 is less than the panel's 1575, so subtracting would go
        // negative. It keeps its 1440 and moves down to 144 + 1575 = 1719. The panels do not
        // shrink below their designed heights.
        QTest::newRow("too low for the panel")
            << 1800.f << 6000.f << 6000.f << true << QRectF(100, 1719, 4800, 1440) << QRectF(100, 144, 4800, 1575)
            << QRectF(120, 0, 4600, 1200) << QRectF(4900, 144, 1000, 3855) << QRectF(120, 0, 760, 3345)
            << QRectF(4900, 4099, 1000, 735) << QRectF(120, 0, 760, 615);
        // The panels double with the height, 1575 to 3150, but the strip for the label stays at
        // 375. The complaint list therefore gets 3150 - 375 = 2775, more than twice its 1200.
        QTest::newRow("twice as high, 1600 px wide")
            << 14700.f << 24000.f << 24000.f << true << QRectF(100, 4326, 19200, 8610) << QRectF(100, 1176, 19200, 3150)
            << QRectF(120, 0, 19000, 2775) << QRectF(19300, 1176, 4600, 7710) << QRectF(120, 0, 4360, 7200)
            << QRectF(19300, 8986, 4600, 1470) << QRectF(120, 0, 4360, 1350);
    }
    void layout_rule()
    {
        QFETCH(float, H);
        QFETCH(float, W);
        QFETCH(float, client);
        QFETCH(bool, panel);
        const MainLayout l = compute_main_layout(H, W, panel, client);
        QTEST(l.text1, "text1");
        QTEST(l.frame2, "frame2");
        QTEST(l.list1, "list1");
        QTEST(l.frame1, "frame1");
        QTEST(l.list20, "list20");
        QTEST(l.frame3, "frame3");
        QTEST(l.list3, "list3");
        // The "+" labels keep their size under their lists.
        QCOMPARE(l.label2, QRectF(100, l.list1.bottom(), 375, 375));
        // bottom() of a QRectF is top plus height. In the default rows the label ends at 3345 + 15
        // + 375 = 3735, inside the examinations panel's 3855.
        QCOMPARE(l.label1, QRectF(120, l.list20.bottom() + 15, 375, 375));
    }

    // What the doctor sees: at the default size the panels end inside the window; at 1600 x 1000
    // the examinations show whole, the section starters all six, the complaint list grows.
    void panels_fit_and_grow_with_the_window_data()
    {
        QTest::addColumn<QSize>("size"); // empty: the default size
        QTest::addColumn<bool>("whole");
        QTest::newRow("default") << QSize() << false;
        QTest::newRow("1600 x 1000") << QSize(1600, 1000) << true;
    }
    void panels_fit_and_grow_with_the_window()
    {
        QFETCH(QSize, size);
        QFETCH(bool, whole);
        Sandbox sb;
        auto w = sb.main_window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (size.isValid()) {
            w->move(0, 0);
            w->resize(size);
            QTRY_COMPARE(w->size(), size);
        }
        const QRect client = w->centralWidget()->rect();
        // The document's first line is never under the toolbar, however low the window.
        QVERIFY2(client.contains(w->document_edit()->geometry()),
                 qPrintable(QStringLiteral("%1 in %2").arg(w->document_edit()->y()).arg(client.height())));
        // The three commands open three panels that stay open side by side, so their places are
        // checked together.
        trigger(w.get(), "prot9");
        trigger(w.get(), "prot12");
        trigger(w.get(), "prot5");
        for (QWidget* panel : {static_cast<QWidget*>(w->examinations_panel()), static_cast<QWidget*>(w->starter_panel()),
                               static_cast<QWidget*>(w->phrase_panel())}) {
            QVERIFY2(panel->isVisible(), qPrintable(panel->objectName()));
            QVERIFY2(client.contains(panel->geometry()), qPrintable(panel->objectName()));
        }
        // At the default size the lists may have to scroll, so the check of single entries is for
        // the large window.
        if (!whole)
            return;
        // Every entry inside its list's viewport, its whole text across.
        for (QListWidget* list : {w->examination_list(), w->starter_list()}) {
            const QRect view = list->viewport()->rect();
            for (int n = 0; n < list->count(); ++n) {
                const QRect item = list->visualItemRect(list->item(n));
                // An item's rectangle does not tell whether its text is cut off, so the text is
                // measured in the list's own font.
                const int text = list->fontMetrics().horizontalAdvance(list->item(n)->text());
                QVERIFY2(view.contains(item) && text < view.width(), qPrintable(list->item(n)->text()));
            }
        }
        // The complaint list is more than twice as tall as designed, and so shows more than twice the entries.
        QVERIFY2(w->complaint_list()->height() > 2 * w->to_px_y(1200),
                 qPrintable(QString::number(w->complaint_list()->height())));
        // QRect::bottom() is y + height - 1, hence the + 1 to reach the first row below the panel.
        QCOMPARE(w->document_edit()->y(), w->phrase_panel()->geometry().bottom() + 1);
    }

    // Opening takes the panel's height from the document and closing gives it back. A resize while
    // the panel is open must lay out both again.
    void panel_pushes_document_down_on_resize()
    {
        Sandbox sb;
        auto w = sb.main_window();
        w->show();
        auto* text1 = w->document_edit();
        const QRect closed = text1->geometry();
        w->open_phrase_panel();
        QVERIFY(w->phrase_panel()->isVisible());
        QCOMPARE(text1->y(), w->phrase_panel()->geometry().bottom() + 1);
        QCOMPARE(text1->height(), closed.height() - w->phrase_panel()->height());
        w->resize(900, 700);
        QTRY_COMPARE(text1->y(), w->phrase_panel()->geometry().bottom() + 1);
        // The examinations panel starts where the document ends; the 100 is the margin to the left
        // of the document.
        QCOMPARE(w->examinations_panel()->x(), text1->width() + w->to_px_x(100));
        w->close_phrase_panel();
        QCOMPARE(text1->y(), w->phrase_panel()->y());
        QVERIFY(!w->phrase_panel()->isVisible());
        // So low that the panel is taller than the document: moved down, never negative.
        w->resize(900, 120);
        w->open_phrase_panel();
        QVERIFY(text1->height() > 0);
        QCOMPARE(text1->y(), w->phrase_panel()->geometry().bottom() + 1);
    }

    // Inside the phrase panel both lists and labels 2 to 6 start hidden as well, since a section
    // picks the ones to show. Label 1 and the examination and starter lists carry no hidden flag
    // of their own, so they appear as soon as their panels do.
    void panels_hidden_at_start()
    {
        Sandbox sb;
        auto w = sb.main_window();
        w->show();
        QVERIFY(!w->examinations_panel()->isVisible());
        QVERIFY(!w->phrase_panel()->isVisible());
        QVERIFY(!w->starter_panel()->isVisible());
        QVERIFY(w->complaint_list()->isHidden() && w->shared_list()->isHidden());
        for (int n = 2; n <= 6; ++n) {
            QVERIFY(w->plus_label(n)->isHidden());
            QCOMPARE(w->plus_label(n)->x(), w->to_px_x(100));
        }
        QVERIFY(!w->examination_list()->isHidden() && !w->plus_label(1)->isHidden() && !w->starter_list()->isHidden());
        for (int n = 1; n <= 6; ++n) {
            PressLabel* label = w->plus_label(n);
            QCOMPARE(label->text(), QString("+"));
            QCOMPARE(label->toolTip(), QString("Добавить"));
            QVERIFY(label->font().bold());
            QCOMPARE(label->font().pointSize(), 12);
        }
    }

    void plus_label_pressed_look()
    {
        Sandbox sb;
        auto w = sb.main_window();
        w->show();
        PressLabel* label = w->plus_label(1);
        QSignalSpy clicked(label, &PressLabel::clicked);
        QTest::mousePress(label, Qt::LeftButton);
        QCOMPARE(label->frameShape(), QFrame::Box);
        bool editor_opened = false;
        // Set up before the release, because the click opens the modal editor from inside the
        // release and the test goes on only once that editor is closed.
        kovir::test::on_modal("obs_add", [&](QWidget*) { editor_opened = true; }); // the click opens its editor
        QTest::mouseRelease(label, Qt::LeftButton);
        QVERIFY(editor_opened);
        QCOMPARE(label->frameShape(), QFrame::NoFrame);
        QCOMPARE(clicked.count(), 1);
    }

    // Writes each menu as name:title[item=text,...] and compares the whole bar at once, so a
    // moved, renamed or added item fails. The names matter as much as the texts, because trigger()
    // finds commands by them. prot1 and prot2 stand last in spite of their numbers.
    void menus_in_order()
    {
        Sandbox sb;
        auto w = sb.main_window();
        QStringList got;
        for (QAction* top : w->menuBar()->actions()) {
            QMenu* menu = top->menu();
            QStringList items;
            for (QAction* a : menu->actions())
                items << a->objectName() + "=" + a->text();
            got << menu->objectName() + ":" + menu->title() + "[" + items.join(",") + "]";
        }
        QCOMPARE(
            got,
            QStringList({
                "prot:Протокол[prot3=Врач,prot4=Больной,prot5=Жалобы,prot6=Анамнез,prot7=Объективно,prot8=Status Localis,"
                "prot9=Обследование,prot10=Назначения,prot11=Выписан,prot12=При выписке,prot13=Рекомендации,"
                "prot14=Заключение,prot15=Закончить,prot16=Печать в word,prot17=Предварительный просмотр,prot18=Печать…,"
                "prot19=Сохранить PDF…,prot20=Проверить текст,prot21=Оформлять вставляемый текст,prot1=Очистить,"
                "prot2=Выход]",
                "s:Поиск[s1=Регистрация,s2=Поиск,s3=Отчёт отделения…]",
                "bd:Ваши записи[bd1=Рекомендации,bd2=Заключения,bd3=Назначения,bd4=Обследования,bd5=Жалобы]",
                "mnuBlank:Бланк[mnuBlank1=Мастер бланка]",
                "about:О программе[about1=О программе]",
            }));
    }

    // The object names are also the keys that dispatch_toolbar_key() takes. The leading separator
    // has one too but starts no command, so it is checked apart and skipped with mid(1).
    void toolbar_in_order()
    {
        Sandbox sb;
        auto w = sb.main_window();
        auto* toolbar = w->findChild<QToolBar*>("Toolbar1");
        QVERIFY(toolbar);
        QStringList got;
        const auto actions = toolbar->actions();
        QVERIFY(actions.first()->isSeparator());
        QCOMPARE(actions.first()->objectName(), QString("Align Right"));
        for (QAction* a : actions.mid(1)) {
            QVERIFY(!a->icon().isNull());
            got << a->objectName() + "=" + a->toolTip();
        }
        QCOMPARE(
            got,
            QStringList({"vrach=Врач", "bolnoy=Больной", "galob=Жалобы", "anam=Анамнез", "obektiv=Объективно",
                         "st_loc=Status Localis", "obsled=Обследование", "nasnach=Назначения", "vipis=Выписан",
                         "Pr_vipis=При выписке", "rek=Рекомендации", "sakluch=Заключение", "sakon=Закончить",
                         "word=В word", "prosmotr=Предварительный просмотр", "registr=Регистрация", "sorch=Поиск"}));
        w->set_document_text("текст");
        w->dispatch_toolbar_key("Align Right"); // the separator does nothing
        QCOMPARE(w->get_document_text(), QString("текст"));
    }

    // Each button shows its own command's tile as drawn at build time, at the toolbar's size and
    // twice it (a HiDPI screen), normal and disabled: the pixels of the tile painted here.
    void toolbar_icons_are_their_commands_tiles()
    {
        // An image that failed to load would have a different size. Checking the sheets first
        // tells that case apart from a wrongly drawn tile.
        for (int scale : {1, 2}) {
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                const QImage sheet = read_tile_sheet(scale, mode);
                QCOMPARE(sheet.size(), tile_sheet_size(scale));
            }
        }
        Sandbox sb;
        auto w = sb.main_window();
        auto* toolbar = w->findChild<QToolBar*>("Toolbar1");
        QVERIFY(toolbar);
        QCOMPARE(toolbar->iconSize(), QSize(24, 24));
        std::map<QString, QIcon> shown;
        for (QAction* a : toolbar->actions())
            shown[a->objectName()] = a->icon();
        int buttons = 0;
        for (const CommandRow& row : command_table()) {
            // A command with no toolbar key has no button, and so no icon to compare.
            if (row.toolbar_key.isEmpty())
                continue;
            ++buttons;
            // Checked before the lookup below, where operator[] on a missing key would insert an
            // empty icon.
            QVERIFY2(shown.count(row.toolbar_key), qPrintable(row.toolbar_key));
            for (int side : {24, 48}) {
                for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                    const QImage painted
                        = painted_tile(side, row.icon_text, row.icon_color, mode, tile_hinting(side / kToolbarIconSize));
                    const QImage got = shown[row.toolbar_key].pixmap(QSize(side, side), mode).toImage();
                    // QImage's == compares the format too, so the icon's image is converted before
                    // it is held against the painted tile.
                    QVERIFY2(got.convertToFormat(QImage::Format_ARGB32_Premultiplied) == painted,
                             qPrintable(QString("%1 at %2, mode %3").arg(row.toolbar_key).arg(side).arg(int(mode))));
                }
            }
        }
        // Rows that lost their key would be skipped and the loop would still pass; the count
        // catches that. 17 is also the number of buttons listed in toolbar_in_order().
        QCOMPARE(buttons, 17);
        // The window's picture: the sizes handed to a window manager, drawn as the tiles are.
        const QIcon window_icon = w->windowIcon();
        QCOMPARE(window_icon.availableSizes(), QList<QSize>({{16, 16}, {32, 32}, {64, 64}, {128, 128}}));
        for (int side : kWindowIconSides) {
            const QImage got = window_icon.pixmap(QSize(side, side)).toImage();
            QVERIFY2(got.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                         == painted_tile(side, window_icon_glyph(), window_icon_color(), QIcon::Normal),
                     qPrintable(QString("window icon at %1").arg(side)));
        }
    }

    void status_bar_panels()
    {
        Sandbox sb;
        auto w = sb.main_window();
        auto* bar = w->findChild<StatusBar*>("sb");
        QVERIFY(bar);
        QCOMPARE(bar->text_panel()->text(), QString("Для справки нажмите F1"));
        QCOMPARE(bar->date_panel()->text(), QDate::currentDate().toString("dd.MM.yyyy"));
        // Checked for its form and not its value, as the minute may turn between the bar's last
        // update and this line.
        QVERIFY(QTime::fromString(bar->time_panel()->text(), "HH:mm").isValid());
    }

    // The edit holds plain \n. Setting and appending turn \r\n into it and get_document_text()
    // turns it back, so callers work with \r\n throughout. Trailing spaces survive both ways.
    void document_speaks_crlf()
    {
        Sandbox sb;
        auto w = sb.main_window();
        w->set_document_text("Больной(-ая) \r\nКл. диагноз:  ");
        QCOMPARE(w->document_edit()->toPlainText(), QString("Больной(-ая) \nКл. диагноз:  "));
        w->append_to_document("\r\nПоступил(а)с жалобами на зуд; ");
        QCOMPARE(w->get_document_text(), QString("Больной(-ая) \r\nКл. диагноз:  \r\nПоступил(а)с жалобами на зуд; "));
        w->document_edit()->undo(); // one append is one undo step
        QCOMPARE(w->get_document_text(), QString("Больной(-ая) \r\nКл. диагноз:  "));
    }

    // A vertical tab or form feed copied from another program breaks the line instead of gluing two words.
    void pasted_vertical_tab_breaks_the_line()
    {
        Sandbox sb;
        auto w = sb.main_window();
        w->show();
        w->set_document_text("Жалобы: ");
        QApplication::clipboard()->setText("зуд\vсыпь\fболь");
        kovir::test::give_focus(w->document_edit());
        // The paste goes in at the cursor, so the cursor is first put behind "Жалобы: ".
        w->document_edit()->moveCursor(QTextCursor::End);
        QTest::keyClick(w->document_edit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->get_document_text(), QString("Жалобы: зуд\r\nсыпь\r\nболь"));
    }

    // complaint_clicks() hands out a reference, set to 3 here so that a reset by the clear command
    // would show. The open panel must stay open too.
    void clear_empties_only_the_document()
    {
        Sandbox sb;
        auto w = sb.main_window();
        w->set_document_text("зуд; ");
        w->complaint_clicks() = 3;
        w->open_phrase_panel();
        trigger(w.get(), "prot1");
        QCOMPARE(w->get_document_text(), QString());
        QCOMPARE(w->complaint_clicks(), qint16(3));
        QVERIFY(w->phrase_panel_open());
    }

    // The list is filled when the window is made, so a second window is needed after storing. The
    // 35 built-in entries take indexes 0 to 34 and stored entry n goes to 35 + n. зуд is built in
    // already and is still added again, not merged.
    void stored_complaints_follow_builtin_ones()
    {
        Sandbox sb;
        {
            auto first = sb.main_window();
            QCOMPARE(first->complaint_list()->count(), 35);
        }
        sb.store->save_setting("db1", "i", "2");
        sb.store->save_setting("db1", "obs (0)", "шелушение");
        sb.store->save_setting("db1", "obs (1)", "зуд");
        auto w = sb.main_window();
        QCOMPARE(w->complaint_list()->count(), 37);
        QCOMPARE(w->complaint_list()->item(0)->text(), QString("жалоб нет"));
        QCOMPARE(w->complaint_list()->item(34)->text(), QString("выражены резко"));
        QCOMPARE(w->complaint_list()->item(35)->text(), QString("шелушение"));
        QCOMPARE(w->complaint_list()->item(36)->text(), QString("зуд"));
    }

    void f1_shows_the_shipped_help_page()
    {
        Sandbox sb;
        QVERIFY(QFile::copy(QStringLiteral(KOVIR_HELP_PAGE), sb.dir.filePath("Help.html")));
        auto w = sb.main_window();
        w->show();
        QString shown;
        kovir::test::on_modal("helpViewer", [&](QWidget* viewer) {
            // If the browser is not found, shown stays empty and the comparison at the end fails.
            if (auto* browser = viewer->findChild<QTextBrowser*>("helpBrowser"))
                shown = browser->document()->firstBlock().text();
        });
        // Qt runs a window's shortcuts only while that window is active, so activation is awaited
        // before F1 is sent.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w->document_edit(), Qt::Key_F1);
        QCOMPARE(shown, QString("Ковирон 2.1"));
    }

    // No help page is copied into the sandbox here. The message comes back as title and text
    // joined by "|", and the path in it uses the platform's own separators.
    void f1_without_help_file_says_so()
    {
        Sandbox sb;
        auto w = sb.main_window();
        const QString msg = kovir::test::message_text_of([&] { w->show_help_file(); });
        QCOMPARE(msg, "Справка|Файл справки " + QDir::toNativeSeparators(sb.dir.filePath("Help.html")) + " не найден.");
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
