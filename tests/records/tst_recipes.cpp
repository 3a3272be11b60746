// The sentence recipes of the built dialogs, called with values alone: no widget is made here.
#include "app/complaint_phrasing.h"
#include "app/current_case.h"
#include "records/epicrisis_header.h"
#include "records/sick_leave_block.h"

#include <QtTest>

using namespace kovir;

// Lets a CurrentCase be held in a column of a Qt Test data table. The macro specialises a Qt
// template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(CurrentCase)

namespace {

// The dates are written in three different styles on purpose: the expected texts repeat
// "05.03.71", "1.2.06" and "10.02.2006" unchanged, so a recipe that reformatted them would fail.
// The fields for the optional lines stay unset.
CurrentCase patient()
{
    CurrentCase c;
    c.patient_name = "Иванова Мария Петровна";
    c.birth_date = "05.03.71";
    c.admission_date = "1.2.06";
    c.discharge_date = "10.02.2006";
    c.diagnosis = "Псориаз вульгарный";
    return c;
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row.
// A slot fetches its columns by name and type, so both must agree with addColumn.
class TestRecipes : public QObject {
    Q_OBJECT

private slots:
    void epicrisis_header_data()
    {
        QTest::addColumn<CurrentCase>("current");
        QTest::addColumn<QString>("text");
        const QString first
            = "Больной(-ая) Иванова Мария Петровна 05.03.71 г/р находился(-ась) в отделении дерматологии с "
              "1.2.06 по 10.02.2006";
        // Line breaks stand between the lines, so the text does not end with one.
        QTest::newRow("two lines when the optional ones are empty")
            << patient() << first + "\r\nКл. диагноз:  Псориаз вульгарный";
        CurrentCase full = patient();
        full.icd_code = "L40.0";
        full.concomitant_diagnosis = "Гипертония";
        full.complications = "Эритродермия";
        QTest::newRow("every line") << full
                                    << first
                + "\r\nМКБ-10 №  L40.0\r\nКл. диагноз:  Псориаз вульгарный"
                  "\r\nСопутствующий диагноз:   Гипертония\r\nОсложнения:   Эритродермия";
        CurrentCase no_birth = patient();
        no_birth.birth_date = "..";
        // The diagnosis line is not optional: with an empty diagnosis its label and two spaces
        // remain.
        no_birth.diagnosis.clear();
        QTest::newRow("birth date never picked: the two dots alone")
            << no_birth
            << "Больной(-ая) Иванова Мария Петровна .. г/р находился(-ась) в отделении дерматологии с 1.2.06 по "
               "10.02.2006\r\nКл. диагноз:  ";
    }
    void epicrisis_header()
    {
        QFETCH(CurrentCase, current);
        QFETCH(QString, text);
        // The kovir:: prefix is needed because inside this slot the plain name finds the slot
        // itself, which hides the function under test. The same holds for the other two recipes.
        QCOMPARE(kovir::epicrisis_header(current), text);
    }

    void complaint_phrase_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("epicrisis");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("text");
        // The click count picks the form: 1 brings the lead-in, while a later click adds only a
        // space, the item and "; ".
        QTest::newRow("epicrisis, first") << "зуд" << true << 1 << "\r\nПоступил(а)с жалобами на зуд; ";
        QTest::newRow("epicrisis, later") << "сыпь" << true << 2 << " сыпь; ";
        QTest::newRow("epicrisis, none") << "жалоб нет" << true << 1 << "\r\nПри поступлении жалоб не предъявлял(а).";
        QTest::newRow("epicrisis, symptoms like any") << "Данные симптомы" << true << 3 << " Данные симптомы; ";
        QTest::newRow("examination, first") << "зуд" << false << 1 << "Жалобы на зуд; ";
        // Only the examination treats this item apart, leaving out the semicolon that the
        // epicrisis row above it has.
        QTest::newRow("examination, symptoms") << "Данные симптомы" << false << 2 << " Данные симптомы ";
        QTest::newRow("examination, later") << "беспокоят постоянно" << false << 3 << " беспокоят постоянно; ";
        QTest::newRow("examination, none wins over the lead-in") << "жалоб нет" << false << 1 << "Жалоб нет.";
        QTest::newRow("examination, as before") << "жалобы прежние" << false << 1 << "Жалобы прежние.";
        QTest::newRow("trailing spaces kept") << "повышение температуры " << false << 2 << " повышение температуры ; ";
    }
    void complaint_phrase()
    {
        QFETCH(QString, item);
        QFETCH(bool, epicrisis);
        QFETCH(int, clicks);
        QFETCH(QString, text);
        QCOMPARE(kovir::complaint_phrase(item, epicrisis, clicks), text);
    }

    void sick_leave_block_data()
    {
        QTest::addColumn<CurrentCase>("current");
        QTest::addColumn<QString>("text");
        CurrentCase worked;
        worked.sick_leave_number = "123";
        worked.sick_leave_from = QDate(2006, 2, 1);
        worked.sick_leave_to = QDate(2006, 2, 10);
        worked.kek_number = "5";
        worked.kek_date = QDate(2006, 2, 14);
        // Each piece brings its own leading spaces, two before "с", "по" and "КЭК" and one before
        // "от", which is why a piece can drop out without leaving a gap.
        QTest::newRow("worked example") << worked
                                        << "\r\nБ/л  № 123  с 01.02.2006  по 10.02.2006  КЭК №  5 от 14.02.2006";
        QTest::newRow("no number: the line break alone") << CurrentCase{} << "\r\n";
        CurrentCase invalid = worked;
        invalid.sick_leave_from = QDate(); // a zero date counts as unset
        invalid.kek_number.clear();
        // The KEK number and its date are separate pieces: without the number, " от 14.02.2006"
        // follows the end date directly.
        QTest::newRow("unset pieces left out") << invalid << "\r\nБ/л  № 123  по 10.02.2006 от 14.02.2006";
    }
    void sick_leave_block()
    {
        QFETCH(CurrentCase, current);
        QFETCH(QString, text);
        QCOMPARE(kovir::sick_leave_block(current), text);
    }
};

// Creates only a core application, which is enough because the recipes work on values.
QTEST_GUILESS_MAIN(TestRecipes)
#include "tst_recipes.moc"
