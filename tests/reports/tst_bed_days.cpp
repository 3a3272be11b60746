// The Russian bed-day counting, at the turns of months and years, and the figures of each month.
#include "reports/bed_days.h"
#include "reports/month_figures.h"

#include <QtTest>

using namespace kovir;

// Lets addColumn() and QFETCH carry a Stay through Qt's metatype system. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Stay)

namespace {

// Dates are day first. Text that does not fit the pattern gives an invalid QDate and no error, so
// a mistyped row shows up only as a wrong count.
Stay stay(const char* admitted, const char* discharged)
{
    return {QDate::fromString(QString::fromLatin1(admitted), QStringLiteral("dd.MM.yyyy")),
            QDate::fromString(QString::fromLatin1(discharged), QStringLiteral("dd.MM.yyyy"))};
}

QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy"));
}

// Counts go in the order admitted, discharged, bed-days: figures(2025, 12, 1, 0, 4) is a December
// with one admission, no discharge and four bed-days.
MonthFigures figures(int year, int month, qint64 admitted, qint64 discharged, qint64 bed_days)
{
    return {year, month, admitted, discharged, bed_days};
}

} // namespace

class TestBedDays : public QObject {
    Q_OBJECT

private slots:
    // Both ends of the period belong to it. Of a stay, the admission day counts and the discharge
    // day does not, except that a stay within one day counts as 1.
    void within_data()
    {
        QTest::addColumn<Stay>("stay");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("all_days");
        // Counted days are 28 to 31 December and 1 to 4 January, 4 + 4 = 8, so the parts in
        // neighbouring months add up to the whole stay.
        const Stay winter = stay("28.12.2025", "05.01.2026");
        QTest::newRow("28.12 to 05.01: December")
            << winter << day("01.12.2025") << day("31.12.2025") << qint64(4) << qint64(8);
        QTest::newRow("28.12 to 05.01: January")
            << winter << day("01.01.2026") << day("31.01.2026") << qint64(4) << qint64(8);
        QTest::newRow("28.12 to 05.01: the discharge day is not counted")
            << winter << day("05.01.2026") << day("31.01.2026") << qint64(0) << qint64(8);
        QTest::newRow("1.2 to 10.2 is 9")
            << stay("01.02.2006", "10.02.2006") << day("01.02.2006") << day("28.02.2006") << qint64(9) << qint64(9);
        QTest::newRow("admitted and discharged the same day is 1")
            << stay("15.01.2026", "15.01.2026") << day("01.01.2026") << day("31.01.2026") << qint64(1) << qint64(1);
        // The single day of such a stay belongs to its own date and does not slip into the next
        // month.
        QTest::newRow("one day on the last of the month stays in it")
            << stay("31.01.2026", "31.01.2026") << day("01.02.2026") << day("28.02.2026") << qint64(0) << qint64(1);
        QTest::newRow("31.01 to 01.02: one day, in January")
            << stay("31.01.2026", "01.02.2026") << day("01.01.2026") << day("31.01.2026") << qint64(1) << qint64(1);
        QTest::newRow("31.12 to 01.01: nothing in the new year")
            << stay("31.12.2025", "01.01.2026") << day("01.01.2026") << day("31.12.2026") << qint64(0) << qint64(1);
        QTest::newRow("a leap February has 29 days")
            << stay("28.02.2024", "01.03.2024") << day("01.02.2024") << day("29.02.2024") << qint64(2) << qint64(2);
        QTest::newRow("a common February has 28")
            << stay("28.02.2023", "01.03.2023") << day("01.02.2023") << day("28.02.2023") << qint64(1) << qint64(1);
        // 10 to 19 February is 10 days with both ends, while the whole stay is 31 + 28 + 31 = 90.
        QTest::newRow("a period inside the stay")
            << stay("01.01.2026", "01.04.2026") << day("10.02.2026") << day("19.02.2026") << qint64(10) << qint64(90);
    }
    void within()
    {
        // QFETCH declares a local variable named stay, which hides the helper function within this
        // slot.
        QFETCH(Stay, stay);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(qint64, days);
        QFETCH(qint64, all_days);
        QCOMPARE(bed_days_within(stay, from, to), days);
        QCOMPARE(bed_days(stay), all_days);
    }

    void months_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<std::vector<MonthFigures>>("months");
        // December has 4 days of the first stay and 1 of the one ending 02.12, together 5. January
        // has 4 + 1 + 2 = 7, and February 9 + 28 = 37. The stay of 20.11 adds a discharge and a
        // day to December but no admission.
        QTest::newRow("three months over the turn of the year")
            << day("01.12.2025") << day("28.02.2026")
            << std::vector<MonthFigures>{figures(2025, 12, 1, 1, 5), figures(2026, 1, 2, 2, 7),
                                         figures(2026, 2, 1, 1, 37)};
        // Only events inside the period count: the discharge of 02.12 and the admission of 15.01
        // both fall outside it, though their months are listed.
        QTest::newRow("a period that cuts its months")
            << day("15.12.2025") << day("10.01.2026")
            << std::vector<MonthFigures>{figures(2025, 12, 1, 0, 4), figures(2026, 1, 0, 1, 4)};
        // A month without patients still gets its row of zeros; a reversed period, below, gets no
        // rows at all.
        QTest::newRow("a month of nobody")
            << day("01.06.2026") << day("30.06.2026") << std::vector<MonthFigures>{figures(2026, 6, 0, 0, 0)};
        QTest::newRow("a period that ends before it begins")
            << day("01.06.2026") << day("31.05.2026") << std::vector<MonthFigures>{};
    }
    void months()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(std::vector<MonthFigures>, months);
        // One list serves all rows, so a stay added or changed here alters the expected figures of
        // every period it touches.
        const std::vector<CountedStay> stays = {
            counted_stay(stay("28.12.2025", "05.01.2026")),
            counted_stay(stay("01.02.2026", "10.02.2026")),
            counted_stay(stay("15.01.2026", "15.01.2026")),
            counted_stay(stay("20.11.2025", "02.12.2025")), // came before the period
            counted_stay(stay("30.01.2026", "03.03.2026")), // left after it
        };
        QCOMPARE(month_figures(stays, from, to), months);
    }
};

// Date arithmetic needs no application object or event loop.
QTEST_APPLESS_MAIN(TestBedDays)
#include "tst_bed_days.moc"
