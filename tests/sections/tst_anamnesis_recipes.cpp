/*
 * Checks the functions that build the anamnesis sentences directly, with no dialog, store or
 * window. The pick functions take an AnamnesisPicks that the caller keeps: they return only the
 * text to append and record in it which headings and openings are already written, so the same
 * item reads differently as a first or a later pick. The onset, epidemiology and final assembly
 * functions depend on their arguments alone. The remaining tests cover the upper limit of the pick
 * counters and the fixed word lists.
 */
#include "sections/anamnesis_recipes.h"
#include "sections/anamnesis_run_state.h"
#include "sections/anamnesis_vocabulary.h"

#include <QtTest>

using namespace kovir;

namespace {

// One step of a life-history sequence. The order of the steps matters, since the first pick
// decides the form of the heading.
struct Pick {
    LifeHistoryList list;
    QString item;
};
using Picks = QList<Pick>;

// Equals operation_date("01", "апреля", "00"), which a test below confirms. The "г." in the
// expected sentences is not part of it.
const QString kDefaultDate = QStringLiteral("01 апреля 00");

// This helper and the two after it keep the data rows short enough to read a sequence at a glance.
Pick past(const QString& item)
{
    return {LifeHistoryList::PastDiseases, item};
}
Pick chronic(const QString& item)
{
    return {LifeHistoryList::ChronicDiseases, item};
}
Pick operation(const QString& item)
{
    return {LifeHistoryList::Operations, item};
}

} // namespace

Q_DECLARE_METATYPE(Picks)
Q_DECLARE_METATYPE(kovir::AdmissionRoute)

class TestAnamnesisRecipes : public QObject {
    Q_OBJECT

private slots:
    void complaint_picks_data()
    {
        QTest::addColumn<QString>("composed");
        QTest::addColumn<bool>("morbi_written");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("expected");
        // The complete paragraph for three picks: the first complaint ends the opening sentence
        // and the others follow as ", сыпь " and ", боль ".
        const QString morbi = "\r\nAn. morbi\r\nСчитает себя больным(ой) в течение 2 дней, когда появились жалобы на зуд"
                              ", сыпь , боль ";
        QTest::newRow("three picks, nothing composed") << "" << false << "2"
                                                       << "дней" << QStringList{"зуд", "сыпь", "боль"} << morbi;
        const QString epid = "\r\nЭпиданамнез\r\nИсточник заболевания: брат кошка. Контакты: нет. ";
        QTest::newRow("three picks after the epidemiological paragraph: it is kept")
            << epid << false << "2"
            << "дней" << QStringList{"зуд", "сыпь", "боль"} << epid + morbi;
        // Empty fields are neither skipped nor refused. The spaces around them stay, so two of
        // them stand between "в течение" and the comma.
        QTest::newRow("empty duration and unit stand as empty text")
            << "" << false << ""
            << "" << QStringList{"зуд"}
            << "\r\nAn. morbi\r\nСчитает себя больным(ой) в течение  , когда появились жалобы на зуд";
        // The flag is set while the text is empty, as after clearing. The flag decides and not the
        // text, so the pick comes out as a continuation.
        QTest::newRow("paragraph started before the text was cleared") << "" << true << "2"
                                                                       << "дней" << QStringList{"боль"} << ", боль ";
    }
    // Appends the returned pieces as a caller would; the flag in picks carries the state from one
    // call to the next.
    void complaint_picks()
    {
        QFETCH(QString, composed);
        QFETCH(bool, morbi_written);
        QFETCH(QString, duration);
        QFETCH(QString, unit);
        QFETCH(QStringList, items);
        QFETCH(QString, expected);
        AnamnesisPicks picks;
        picks.morbi_written = morbi_written;
        for (const QString& item : items)
            composed += complaint_pick_text(picks, duration, unit, item);
        QCOMPARE(composed, expected);
        // Holds for every row, whether the paragraph was started by the first pick or had been
        // started before.
        QVERIFY(picks.morbi_written);
    }

    // Each sentence appears only if its field is filled or its route is stated, and the sentences
    // come in the order onset, exacerbation, route.
    void onset_data()
    {
        QTest::addColumn<QString>("onset");
        QTest::addColumn<QString>("exacerbation");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<AdmissionRoute>("route");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default onset only")
            << "постепенное"
            << ""
            << "" << AdmissionRoute::Unstated << "Отмечает постепенное начало заболевания. ";
        // The unit is inserted even when empty, so the spaces on both sides of it meet after "2".
        QTest::newRow("exacerbation without unit: two spaces")
            << ""
            << "2"
            << "" << AdmissionRoute::Unstated << "Последнее обострение отмечает 2  назад. ";
        // A unit alone writes nothing; the exacerbation sentence depends on the number field.
        QTest::newRow("nothing at all") << ""
                                        << ""
                                        << "месяцев" << AdmissionRoute::Unstated << "";
        QTest::newRow("by himself")
            << "острое"
            << "3"
            << "месяцев" << AdmissionRoute::ByHimself
            << "Отмечает острое начало заболевания. Последнее обострение отмечает 3 месяцев назад. "
               "Самотёком обратился(ась) в стационар. ";
        QTest::newRow("ambulance") << ""
                                   << ""
                                   << "" << AdmissionRoute::Ambulance << "Доставлен(а) в стационар бригадой СМП. ";
        QTest::newRow("planned") << ""
                                 << ""
                                 << "" << AdmissionRoute::Planned << "Госпитализирован(а) в плановом порядке. ";
        // Here, too, the unit "лет" has no effect because the exacerbation is empty, and the route
        // follows the onset directly.
        QTest::newRow("outpatient clinic")
            << "постепенное"
            << ""
            << "лет" << AdmissionRoute::OutpatientClinic
            << "Отмечает постепенное начало заболевания. "
               "Обратился(лась) в поликлинику, откуда был(а) направлен(а) на госпитализацию. ";
    }
    void onset()
    {
        QFETCH(QString, onset);
        QFETCH(QString, exacerbation);
        QFETCH(QString, unit);
        QFETCH(AdmissionRoute, route);
        QFETCH(QString, expected);
        QCOMPARE(onset_text(onset, exacerbation, unit, route), expected);
    }

    void life_history_data()
    {
        QTest::addColumn<Picks>("sequence");
        QTest::addColumn<QString>("expected");
        // Three rules in one row: a past disease opens with "An. vitae:", its introduction is
        // written once, and each entry ends in "; ".
        QTest::newRow("past diseases: heading with a colon")
            << Picks{past("корь"), past("ветряная оспа")}
            << "\r\nAn. vitae:\r\nИз перенесенных заболеваний отмечает корь; ветряная оспа; ";
        QTest::newRow("chronic diseases first: heading without a colon")
            << Picks{chronic("гастрит"), chronic("бронхит")}
            << "\r\nAn. vitae\r\nИз хронических заболеваний отмечает гастрит; бронхит; ";
        // Once the heading is there, the chronic list still begins with a line break. The next row
        // shows that the past diseases, coming second, do not.
        QTest::newRow("chronic after past: a new line, no heading")
            << Picks{past("корь"), chronic("гастрит")}
            << "\r\nAn. vitae:\r\nИз перенесенных заболеваний отмечает корь; "
               "\r\nИз хронических заболеваний отмечает гастрит; ";
        QTest::newRow("past after chronic: no heading, no new line")
            << Picks{chronic("гастрит"), past("корь")}
            << "\r\nAn. vitae\r\nИз хронических заболеваний отмечает гастрит; "
               "Из перенесенных заболеваний отмечает корь; ";
        // The first operation carries the verb and ends in "г. "; each later one has only name and
        // date and ends in "г.; ".
        QTest::newRow("two operations with the default date")
            << Picks{operation("аппендэктомия"), operation("перелом")}
            << "\r\nAn. vitae\r\nПеренес(ла) аппендэктомия, дата: 01 апреля 00 г. "
               "перелом, дата: 01 апреля 00 г.; ";
        QTest::newRow("operation after past: no heading")
            << Picks{past("корь"), operation("аппендэктомия")}
            << "\r\nAn. vitae:\r\nИз перенесенных заболеваний отмечает корь; "
               "Перенес(ла) аппендэктомия, дата: 01 апреля 00 г. ";
        // The last pick shows the limit of the scheme: "краснуха" is the second past disease, so
        // it comes without an introduction and lands behind the chronic ones. The text is only
        // ever appended to, never sorted into its group.
        QTest::newRow("all three columns")
            << Picks{operation("перелом"), past("корь"), chronic("гастрит"), past("краснуха")}
            << "\r\nAn. vitae\r\nПеренес(ла) перелом, дата: 01 апреля 00 г. "
               "Из перенесенных заболеваний отмечает корь; "
               "\r\nИз хронических заболеваний отмечает гастрит; краснуха; ";
    }
    void life_history()
    {
        QFETCH(Picks, sequence);
        QFETCH(QString, expected);
        AnamnesisPicks picks;
        QString text;
        // One picks object serves the whole sequence. The date is passed for every list, but only
        // the operations show it in their text.
        for (const Pick& pick : sequence)
            text += life_history_text(picks, pick.list, pick.item, kDefaultDate);
        QCOMPARE(text, expected);
        QVERIFY(picks.vitae_written);
    }

    void operation_date_joins_with_spaces()
    {
        QCOMPARE(operation_date("01", "апреля", "00"), kDefaultDate);
        // The parts are joined even when all are empty, which leaves the two separating spaces.
        QCOMPARE(operation_date("", "", ""), QString("  "));
    }

    // Allergens have a counter of their own: the first one writes the introduction, later ones
    // just the name. They must not set vitae_written, or the next life-history pick would lose its
    // heading.
    void allergens_leave_the_life_history_alone()
    {
        AnamnesisPicks picks;
        QString text = allergen_text(picks, "пенициллин");
        text += allergen_text(picks, "пыль");
        QCOMPARE(text, QString("\r\nОтмечает аллергическую реакцию на пенициллин; пыль; "));
        QVERIFY(!picks.vitae_written);
        // A past disease picked afterwards still writes the heading.
        QCOMPARE(life_history_text(picks, LifeHistoryList::PastDiseases, "корь"),
                 QString("\r\nAn. vitae:\r\nИз перенесенных заболеваний отмечает корь; "));
    }

    void epidemiology_data()
    {
        QTest::addColumn<QString>("human");
        QTest::addColumn<QString>("animal");
        QTest::addColumn<QString>("contacts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("filled") << "брат"
                                << "кошка"
                                << "не было"
                                << "\r\nЭпиданамнез\r\nИсточник заболевания: брат кошка. Контакты: не было. ";
        // With nothing filled in, the whole frame is still written; the space between human and
        // animal remains before the full stop.
        QTest::newRow("empty fields are not skipped") << ""
                                                      << ""
                                                      << ""
                                                      << "\r\nЭпиданамнез\r\nИсточник заболевания:  . Контакты: . ";
    }
    void epidemiology()
    {
        QFETCH(QString, human);
        QFETCH(QString, animal);
        QFETCH(QString, contacts);
        QFETCH(QString, expected);
        QCOMPARE(epidemiology_text(human, animal, contacts), expected);
    }

    // Both endings are optional and independent. The denial joins the text with no space of its
    // own, so the composed text has to bring its separator, while the allergy sentence starts a
    // new line.
    void for_document_data()
    {
        QTest::addColumn<bool>("operations_denied");
        QTest::addColumn<bool>("not_burdened");
        QTest::addColumn<QString>("expected");
        QTest::newRow("neither") << false << false << "текст";
        QTest::newRow("operations denied") << true << false << "текстОперации, травмы отрицает. ";
        QTest::newRow("allergy not burdened") << false << true << "текст\r\nАллергоанамнез не отягощён. ";
        QTest::newRow("both, after the whole text")
            << true << true << "текстОперации, травмы отрицает. \r\nАллергоанамнез не отягощён. ";
    }
    void for_document()
    {
        QFETCH(bool, operations_denied);
        QFETCH(bool, not_burdened);
        QFETCH(QString, expected);
        QCOMPARE(anamnesis_for_document("текст", operations_denied, not_burdened), expected);
    }

    // The counters are qint16 and stop at 32767. If they wrapped round to a negative value or to
    // zero, a later pick could be taken for a first one and repeat its introduction.
    void pick_counters_stop_at_the_top()
    {
        AnamnesisPicks picks;
        // Set by hand so that the heading stays out of the expected texts and only the counters
        // decide the wording.
        picks.vitae_written = true;
        picks.past_disease_picks = picks.chronic_disease_picks = picks.operation_picks = picks.allergen_picks = 32767;
        // At the limit each list still gives the wording of a later pick: no introduction, just
        // the entry.
        QCOMPARE(life_history_text(picks, LifeHistoryList::PastDiseases, "корь"), QString("корь; "));
        QCOMPARE(life_history_text(picks, LifeHistoryList::ChronicDiseases, "гастрит"), QString("гастрит; "));
        QCOMPARE(life_history_text(picks, LifeHistoryList::Operations, "перелом", kDefaultDate),
                 QString("перелом, дата: 01 апреля 00 г.; "));
        QCOMPARE(allergen_text(picks, "пыль"), QString("пыль; "));
        QCOMPARE(picks.past_disease_picks, qint16(32767));
        QCOMPARE(picks.chronic_disease_picks, qint16(32767));
        QCOMPARE(picks.operation_picks, qint16(32767));
        QCOMPARE(picks.allergen_picks, qint16(32767));

        // Steps over the edge one at a time: 32766 becomes 32767, and the next call leaves it
        // there.
        qint16 count = 32766;
        count_up(count);
        QCOMPARE(count, qint16(32767));
        count_up(count);
        QCOMPARE(count, qint16(32767));
    }

    void vocabularies()
    {
        QCOMPARE(illness_duration_units(), QStringList({"часов", "дней", "месяцев", "лет"}));
        QCOMPARE(illness_onsets(), QStringList({"постепенное", "острое"}));
        // The default must be one of the items, unlike the default month below, which must not be.
        QCOMPARE(default_illness_onset(), illness_onsets().first());
        QCOMPARE(exacerbation_units(), QStringList({"дней", "месяцев", "лет"}));
        QCOMPARE(operation_months().size(), 12);
        // Index 3 is the fourth month, which fixes both the order and the nominative form of the
        // items.
        QCOMPARE(operation_months().at(3), QString("апрель"));
        // The default month is genitive, on purpose not one of the nominative items.
        QCOMPARE(default_operation_month(), QString("апреля"));
        QVERIFY(!operation_months().contains(default_operation_month()));
    }
};

// These functions need no application object or event loop, so the test runs without creating one.
QTEST_APPLESS_MAIN(TestAnamnesisRecipes)
#include "tst_anamnesis_recipes.moc"
