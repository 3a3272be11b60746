/*
 * Opens the about box through the main window's menu action and checks what it shows and that its
 * OK button closes it. The callback given to on_modal works on the open box and copies what it
 * sees into locals; those copies are compared after trigger() returns, so the checks do not need
 * the box to exist any more.
 */
#include "support/test_support.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace kovir;
using kovir::test::on_modal;
using kovir::test::Sandbox;

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void opens_from_the_menu_and_closes_with_ok()
    {
        Sandbox sb;
        auto w = sb.main_window();
        QString caption, name, version, ok_text, data_folder;
        QStringList contacts;
        // The flags start at the failing value, so a callback that did not run cannot pass.
        bool has_line = false, closed_by_ok = false, modal = false;
        auto pending = on_modal("frmabout", [&](QWidget* box) {
            modal = box->isModal();
            caption = box->windowTitle();
            name = box->findChild<QLabel*>("Label1")->text();
            version = box->findChild<QLabel*>("Label2")->text();
            // An absent label is skipped here and shows up below as a count under 5.
            for (int n = 3; n <= 7; ++n)
                if (auto* l = box->findChild<QLabel*>(QString("Label%1").arg(n)))
                    contacts << l->text();
            if (auto* l = box->findChild<QLabel*>("dataFolder"))
                data_folder = l->text();
            auto* line = box->findChild<QFrame*>("Line1");
            has_line = line && line->frameShape() == QFrame::HLine;
            QVERIFY(box->findChild<QLabel*>("Picture1") && !box->findChild<QLabel*>("Picture1")->pixmap().isNull());
            auto* ok = box->findChild<QPushButton*>("Command1");
            ok_text = ok->text();
            QTest::mouseClick(ok, Qt::LeftButton);
            closed_by_ok = !box->isVisible();
        });
        w->findChild<QAction*>("about1")->trigger();
        QVERIFY(!*pending);
        QVERIFY(modal);
        QCOMPARE(caption, QString("О программе"));
        QCOMPARE(name, QString("Ковирон"));
        QCOMPARE(version, QString("Версия 2.1"));
        QCOMPARE(contacts.size(), 5);
        // QString() compares equal to an empty string, so a label without text fails here.
        QVERIFY(!contacts.contains(QString()));
        QVERIFY(has_line);
        QCOMPARE(data_folder, "Папка данных: " + QDir::toNativeSeparators(sb.data_folder()));
        QCOMPARE(ok_text, QString::fromUtf16(u"\u041e\u041a")); // Cyrillic О and К
        QVERIFY(closed_by_ok);
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
