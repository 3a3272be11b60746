/*
 * Checks that typed day.month.year text is either parsed strictly or refused, and that the short
 * date form does not change with the default locale. The parsing rows pair a typed string with the
 * expected date, an invalid one standing for refusal.
 */
#include "app/dates.h"

#include <QLocale>
#include <QtTest>

using namespace kovir;

class TestDates : public QObject {
    Q_OBJECT
private slots:
    void typed_dates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date"); // invalid QDate: not a date
        QTest::newRow("short forms") << "1.2.06" << QDate(2006, 2, 1);
        QTest::newRow("two digits") << "01.02.2006" << QDate(2006, 2, 1);
        // Two-digit years split between 29 and 30: 29 becomes 2029, while 30 becomes 1930.
        QTest::newRow("window 29") << "5.5.29" << QDate(2029, 5, 5);
        QTest::newRow("window 30") << "5.5.30" << QDate(1930, 5, 5);
        QTest::newRow("leap day") << "29.02.2004" << QDate(2004, 2, 29);
        QTest::newRow("31 february") << "31.02.06" << QDate();
        QTest::newRow("month 13") << "1.13.06" << QDate();
        QTest::newRow("three-digit year") << "1.2.206" << QDate();
        QTest::newRow("slashes") << "01/02/2006" << QDate();
        QTest::newRow("spaces") << " 01.02.2006" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("empty parts") << ".." << QDate();
    }
    void typed_dates()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        const auto parsed = parse_typed_date(typed);
        QCOMPARE(parsed.has_value(), date.isValid());
        if (date.isValid())
            QCOMPARE(*parsed, date);
    }

    void short_date_ignores_locale()
    {
        // US English writes the month first, so output that followed the default locale would
        // differ from 01.02.2006.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(short_date(QDate(2006, 2, 1)), QString("01.02.2006"));
        QLocale::setDefault(QLocale::system());
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
