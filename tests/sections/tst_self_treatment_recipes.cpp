/*
 * Checks the recipes that turn picked drugs and a stated effect into the self-treatment text. Each
 * data slot fills a table, and the slot of the same name runs once for each of its rows. Drugs are
 * built pick by pick through a running count, while the sentence takes a ready-made drug string,
 * so a fault in one recipe does not hide in the other.
 */
#include "sections/self_treatment_recipes.h"

#include <QtTest>

using namespace kovir;

// Lets the enum travel through the test table as a QVariant; it has to stand outside any namespace
// and before the first column of this type.
Q_DECLARE_METATYPE(kovir::TreatmentEffect)

class TestSelfTreatmentRecipes : public QObject {
    Q_OBJECT

private slots:
    void drug_picks_data()
    {
        QTest::addColumn<int>("picks_before");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("picks_after");
        QTest::newRow("first opening of the run") << 0 << QStringList{"цетрин", "мазь"} << "цетрин;   мазь; " << 2;
        QTest::newRow("a later opening: spaces from the first pick") << 2 << QStringList{"цетрин"} << "  цетрин; " << 3;
        // 32767 is the largest qint16: one more pick must leave the count there, not wrap it to a
        // negative number that would upset the spacing.
        QTest::newRow("the count stops at its top") << 32767 << QStringList{"цетрин"} << "  цетрин; " << 32767;
    }
    void drug_picks()
    {
        QFETCH(int, picks_before);
        QFETCH(QStringList, items);
        QFETCH(QString, expected);
        QFETCH(int, picks_after);
        // drug_pick_text raises this count in place, so every item sees the picks before it: at 0
        // "цетрин; " has no indent, at 1 "  мазь; " gets two spaces.
        auto picks = static_cast<qint16>(picks_before);
        QString drugs;
        for (const QString& item : items)
            drugs += drug_pick_text(picks, item);
        QCOMPARE(drugs, expected);
        QCOMPARE(int(picks), picks_after);
    }

    void sentence_data()
    {
        QTest::addColumn<bool>("not_treated");
        QTest::addColumn<QString>("drugs");
        QTest::addColumn<TreatmentEffect>("effect");
        QTest::addColumn<QString>("expected");
        QTest::newRow("did not treat himself overrides drugs and effect")
            << true << "цетрин; " << TreatmentEffect::Some << " Самостоятельно не лечился(лась). ";
        // An unstated effect adds no closing phrase, so with no drugs the sentence stops after its
        // opening words.
        QTest::newRow("nothing chosen") << false << "" << TreatmentEffect::Unstated
                                        << "Лечился(ась) самостоятельно: принимал(а) ";
        QTest::newRow("some effect") << false << "цетрин;   мазь; " << TreatmentEffect::Some
                                     << "Лечился(ась) самостоятельно: принимал(а) цетрин;   мазь; "
                                        " с некоторым положительным эффектом. ";
        QTest::newRow("no effect, spelled as ever") << false << "цетрин; " << TreatmentEffect::None
                                                    << "Лечился(ась) самостоятельно: принимал(а) цетрин; "
                                                       " без зффекта. ";
    }
    void sentence()
    {
        QFETCH(bool, not_treated);
        QFETCH(QString, drugs);
        QFETCH(TreatmentEffect, effect);
        QFETCH(QString, expected);
        QCOMPARE(self_treatment_text(not_treated, drugs, effect), expected);
    }

    void lead_in_is_a_full_stop_and_a_space() { QCOMPARE(self_treatment_lead_in(), QString(". ")); }
};

QTEST_APPLESS_MAIN(TestSelfTreatmentRecipes)
#include "tst_self_treatment_recipes.moc"
