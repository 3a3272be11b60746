/*
 * Checks the command that appends the sick-leave line to the document, composed from the fields of
 * the current case. The data rows pair a case with the exact expected text, and the test runs them
 * through the menu and the toolbar, twice each.
 */
#include "support/test_support.h"

#include <QAction>
#include <QtTest>

using namespace kovir;
using kovir::test::Sandbox;

namespace {

std::optional<QDate> d(int y, int m, int day)
{
    return QDate(y, m, day);
}

} // namespace

// Needed to use the type as a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CurrentCase)

class TestFinishing : public QObject {
    Q_OBJECT

private slots:
    void sick_leave_block_data()
    {
        QTest::addColumn<CurrentCase>("current");
        QTest::addColumn<QString>("block");

        CurrentCase worked;
        worked.sick_leave_number = "123";
        worked.sick_leave_from = d(2006, 2, 1);
        worked.sick_leave_to = d(2006, 2, 10);
        worked.kek_number = "5";
        worked.kek_date = d(2006, 2, 14);
        QTest::newRow("worked example") << worked
                                        << "\r\nБ/л  № 123  с 01.02.2006  по 10.02.2006  КЭК №  5 от 14.02.2006";

        // Without a certificate number the other filled fields are ignored and a bare line break
        // is appended.
        CurrentCase no_number = worked;
        no_number.sick_leave_number.clear();
        QTest::newRow("no certificate number") << no_number << "\r\n";
        QTest::newRow("never entered") << CurrentCase{} << "\r\n";

        // Fixes the order of the optional pieces: extension, payment and attendance dates stand
        // between the period and the commission.
        CurrentCase every = worked;
        every.extend_to = d(2006, 2, 20);
        every.pay_to = d(2006, 2, 21);
        every.attend_date = d(2006, 2, 22);
        QTest::newRow("every piece")
            << every
            << "\r\nБ/л  № 123  с 01.02.2006  по 10.02.2006 продлить по  20.02.2006  оплатить по 21.02.2006 с явкой в "
               "поликлинику  22.02.2006  КЭК №  5 от 14.02.2006";

        // The commission's date is written even without its number, and the unset period leaves no
        // trace.
        CurrentCase kek_date_alone;
        kek_date_alone.sick_leave_number = "9";
        kek_date_alone.kek_date = d(2006, 3, 1);
        QTest::newRow("commission date without number") << kek_date_alone << "\r\nБ/л  № 9 от 01.03.2006";
    }

    // The menu item and the toolbar button alike; running it twice appends the block twice.
    void sick_leave_block()
    {
        QFETCH(CurrentCase, current);
        QFETCH(QString, block);
        for (const bool toolbar : {false, true}) {
            Sandbox sb;
            sb.current = current;
            auto w = sb.main_window();
            w->set_document_text("Текст");
            // Starts from a nonzero counter so that the reset to 0 can be seen.
            w->complaint_clicks() = 3;
            for (int i = 0; i < 2; ++i) {
                if (toolbar)
                    w->dispatch_toolbar_key("sakon");
                else
                    w->findChild<QAction*>("prot15")->trigger();
            }
            QCOMPARE(w->get_document_text(), "Текст" + block + block);
            QCOMPARE(w->complaint_clicks(), qint16(0));
        }
    }
};

QTEST_MAIN(TestFinishing)
#include "tst_finishing.moc"
