// The laboratory sheets and the free-text result, opened from the examinations list of the real
// main window and filled in as the doctor does.

#include "app/panel_driving.h"
#include "sections/filled_sheets.h"
#include "sections/laboratory_forms.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace kovir;
using namespace kovir::test;

namespace {

using Values = QHash<QString, QString>;

// Put into the document before a dialog opens. The tests compare with before + added, or with
// before alone, so a dialog that replaced the existing text would fail as well.
const QString before = QStringLiteral("Осмотр.");

// Strings and not numbers, because the rows also type dates such as 7.III.2006. A default Date{}
// stands for three boxes left empty.
struct Date {
    QString day, month, year;
};

// Both ends are included and each number is padded to two digits: two_digits(1, 12) runs from "01"
// to "12", and two_digits(0, 99) has 100 entries starting at "00".
QStringList two_digits(int first, int last)
{
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return out;
}

// The three date combos as they must be at opening: editable, empty, their lists complete.
void check_fresh_date(QWidget* dialog)
{
    // The combos are numbered against the reading order: Combo3 is the day, Combo2 the month and
    // Combo1 the year.
    const struct {
        const char* name;
        QStringList items;
    } combos[] = {{"Combo3", two_digits(1, 31)}, {"Combo2", two_digits(1, 12)}, {"Combo1", two_digits(0, 99)}};
    for (const auto& c : combos) {
        auto* combo = dialog->findChild<QComboBox*>(QLatin1String(c.name));
        QVERIFY2(combo, c.name);
        QVERIFY2(combo->isEditable(), c.name);
        QCOMPARE(combo->currentText(), QString());
        QCOMPARE(items(combo), c.items);
    }
}

// The day is picked from its list when it is there; month and year are typed with the focus in
// the box, as the doctor does, so an inline completion would show ("1" turning into "10").
void enter_date(QWidget* dialog, const Date& date)
{
    auto* day = dialog->findChild<QComboBox*>(QStringLiteral("Combo3"));
    auto* month = dialog->findChild<QComboBox*>(QStringLiteral("Combo2"));
    auto* year = dialog->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QVERIFY(day && month && year);
    // Offscreen a modal dialog is not made the active window by itself; the doctor's is.
    QApplication::setActiveWindow(dialog);
    // The match is on the whole text: "05" is found at row 4 and picked, while "1" is not found,
    // since the list holds "01", and goes on to be typed. An empty day also takes the typing
    // branch.
    if (const int row = day->findText(date.day, Qt::MatchExactly); row >= 0 && !date.day.isEmpty()) {
        pick_in_combo(day, row);
        QCOMPARE(day->currentText(), date.day);
    } else {
        day->setFocus();
        type_text(day->lineEdit(), date.day);
    }
    // Comparing right after the keys shows what the box itself made of them. A year typed as "7"
    // must stay "7" although the list offers "70". An empty part sends no keys and the box must
    // still be empty.
    for (auto [combo, text] : {std::pair{month, date.month}, std::pair{year, date.year}}) {
        combo->setFocus();
        QTest::keyClicks(combo->lineEdit(), text);
        QCOMPARE(combo->currentText(), text);
    }
}

// Keys are the object names of the boxes. A QHash gives them in no fixed order, so the boxes are
// filled in an arbitrary sequence and the written text must not depend on it.
void fill_boxes(QWidget* dialog, const Values& values)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        auto* box = dialog->findChild<QLineEdit*>(it.key());
        QVERIFY2(box, qPrintable(it.key()));
        box->setFocus();
        type_text(box, it.value());
        // Read back at once, so that a box which drops or alters characters fails here under its
        // own step and not later as a difference in the whole document.
        QCOMPARE(box->text(), it.value());
    }
}

// The button's caption, then a click on it.
void press(QWidget* dialog, const char* name, const QString& caption)
{
    auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    // Compared before the click, because the click is expected to close the dialog.
    QCOMPARE(button->text(), caption);
    click(dialog, name);
}

// Answers with a bool and leaves the check to the caller, as QVERIFY can stand only in a function
// returning void. The text must match exactly, case included: the sheets have "Дата" and the
// free-text dialog "дата". A hidden label does not count.
bool has_label(QWidget* dialog, const QString& text)
{
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == text && label->isVisible())
            return true;
    return false;
}

// Each box under its own label, the boxes in the sheet's order left to right and row by row,
// and the whole dialog on a 1366x768 screen.
void check_layout(QWidget* dialog, const LabForm& form)
{
    QVERIFY2(dialog->width() <= 1366 && dialog->height() <= 768,
             qPrintable(QStringLiteral("%1x%2").arg(dialog->width()).arg(dialog->height())));
    // An editable combo owns a QLineEdit, and findChildren searches all levels, so the three date
    // combos add three. The blood count has 14 fields, hence 17 edits are found. A box in the
    // dialog that the form does not list fails here.
    QCOMPARE(dialog->findChildren<QLineEdit*>().size() - 3, form.fields.size()); // less the combos' edits
    // A default QRect is not valid, which lets the first box through without a neighbour to
    // compare with.
    QRect previous;
    for (const LabField& field : form.fields) {
        auto* box = dialog->findChild<QLineEdit*>(QLatin1String(field.box));
        QVERIFY2(box && box->isVisible(), field.box);
        // A widget's own position is relative to its parent. Mapping to the dialog makes boxes
        // comparable even when they sit in different containers.
        const QRect r(box->mapTo(dialog, QPoint(0, 0)), box->size());
        QVERIFY2(dialog->rect().contains(r), field.box);
        // Either the same row and further right, or wholly below. With the previous box at top 40
        // and height 20, bottom() is 59, so the next box has top 40 and lies to the right, or has
        // top 60 or more.
        if (previous.isValid())
            QVERIFY2((r.top() == previous.top() && r.left() > previous.right()) || r.top() > previous.bottom(),
                     field.box);
        previous = r;
        const QLabel* label = nullptr;
        // The label is found through its buddy link and not by position, so a label without the
        // link fails even if it looks right.
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            if (l->buddy() == box)
                label = l;
        QVERIFY2(label, field.box);
        QCOMPARE(label->text(), field.label);
        // The label's lower edge may touch the top of the box but not pass it. The left edges may
        // differ by up to 3 pixels.
        QVERIFY2(label->mapTo(dialog, QPoint(0, label->height())).y() <= r.top(), field.box);
        QVERIFY2(qAbs(label->mapTo(dialog, QPoint(0, 0)).x() - r.left()) < 4, field.box);
    }
}

} // namespace

// Needed for these types to be test columns, and placed outside the unnamed namespace because the
// macro specialises a Qt template. Values needs no such line: Qt registers a QHash of known types
// itself.
Q_DECLARE_METATYPE(const LabForm*)
Q_DECLARE_METATYPE(Date)

class TestLaboratoryDialogs : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data runs first, and the other then runs
    // once for each row it made. Renaming one means renaming both.
    void sheet_from_examinations_list_data();
    void sheet_from_examinations_list();
    void close_writes_nothing_data();
    void close_writes_nothing();
    void free_text_result_data();
    void free_text_result();
};

// item is the text in the examinations list and caption the window title, which differ: "Общий
// ан.крови" opens "Общий анализ крови". The rows keep only the address of a form, so the form has
// to outlive this function.
void TestLaboratoryDialogs::sheet_from_examinations_list_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<const LabForm*>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Date>("date");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("added");

    const Date march5{"05", "03", "06"};
    QTest::newRow("blood count, haemoglobin only")
        << "Общий ан.крови" << &blood_count_form() << "Общий анализ крови" << march5 << Values{{"Text13", "120"}}
        << QStringLiteral("\r\nКлинический анализ крови от 05.03.06:  Hb 120 г/л; ");
    // The dots are written even with nothing between them, so an empty date gives "от ..:".
    QTest::newRow("blood count, no date picked")
        << "Общий ан.крови" << &blood_count_form() << "Общий анализ крови" << Date{} << Values{{"Text13", "120"}}
        << QStringLiteral("\r\nКлинический анализ крови от ..:  Hb 120 г/л; ");
    QTest::newRow("single digits stay single: no completion to 10 or 70")
        << "Биохимия крови" << &biochemistry_form() << "Биохимия крови" << Date{"1", "1", "7"}
        << Values{{"Text21", "5,5"}} << QStringLiteral("\r\nБиохимия крови от 1.1.7:  Глюкоза 5,5 ммоль/л; ");
    QTest::newRow("biochemistry, all boxes empty")
        << "Биохимия крови" << &biochemistry_form() << "Биохимия крови" << march5 << Values{}
        << QStringLiteral("\r\nБиохимия крови от 05.03.06:  ");
    // The typed spaces are kept beside those of the form, so " кисл. " comes out with two spaces
    // on either side. The unit is added even when the doctor typed it already, hence "в п/зр"
    // twice.
    QTest::newRow("urinalysis, letters and spaces as typed")
        << "Общий ан.мочи" << &urinalysis_form() << "Анализ мочи общий" << Date{"7", "III", "2006"}
        << Values{{"Text22", "соломенно-желтый"}, {"Text18", " кисл. "}, {"Text13", "сплошь  в п/зр"}}
        << QStringLiteral("\r\nОбщий анализ мочи от 7.III.2006:  Цвет соломенно-желтый ; Реакция  кисл.  ; "
                          "Лейкоциты сплошь  в п/зр  в п/зр; ");

    // The filled sheets are shared with the recipe tests, so typing into the dialog and calling
    // the text function directly must give the same expected line.
    const FilledSheet blood = filled_blood_count_sheet();
    QTest::newRow("blood count, every box")
        << "Общий ан.крови" << &blood_count_form() << "Общий анализ крови" << march5 << blood.values << blood.expected;
    const FilledSheet bio = filled_biochemistry_sheet();
    QTest::newRow("biochemistry, every box")
        << "Биохимия крови" << &biochemistry_form() << "Биохимия крови" << march5 << bio.values << bio.expected;
    const FilledSheet urine = filled_urinalysis_sheet();
    QTest::newRow("urinalysis, every box")
        << "Общий ан.мочи" << &urinalysis_form() << "Анализ мочи общий" << march5 << urine.values << urine.expected;
}

void TestLaboratoryDialogs::sheet_from_examinations_list()
{
    QFETCH(QString, item);
    QFETCH(const LabForm*, form);
    QFETCH(QString, caption);
    QFETCH(Date, date);
    QFETCH(Values, values);
    QFETCH(QString, added);

    Sandbox sb;
    auto w = shown_window(sb);
    trigger_menu(w.get(), "prot9");
    w->set_document_text(before);
    // Set up before the click that opens the sheet, because the callback has to work while the
    // sheet is up. The fresh date is checked before enter_date changes it.
    ModalExpectation sheet(QLatin1String(form->name), [&](QWidget* d) {
        QCOMPARE(d->windowTitle(), caption);
        QVERIFY(has_label(d, QStringLiteral("Дата")));
        check_fresh_date(d);
        check_layout(d, *form);
        enter_date(d, date);
        fill_boxes(d, values);
        press(d, "Command1", QStringLiteral("Ввести"));
        QVERIFY(!d->isVisible());
    });
    click_item(w->examination_list(), item);
    QVERIFY(sheet.opened());
    QCOMPARE(w->get_document_text(), before + added);
}

// The three sheets and the free-text dialog must behave alike on closing, so each has a row naming
// one box to type into.
void TestLaboratoryDialogs::close_writes_nothing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    QTest::newRow("an_kr") << "Общий ан.крови"
                           << "an_kr"
                           << "Text13";
    QTest::newRow("bio") << "Биохимия крови"
                         << "bio"
                         << "Text8";
    QTest::newRow("mocha") << "Общий ан.мочи"
                           << "mocha"
                           << "Text1";
    QTest::newRow("obs") << "RW"
                         << "obs"
                         << "Text1";
}

void TestLaboratoryDialogs::close_writes_nothing()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, box);

    Sandbox sb;
    auto w = shown_window(sb);
    trigger_menu(w.get(), "prot9");
    w->set_document_text(before);
    // Set only at the end of the callback. A failed check returns from the lambda early and leaves
    // it false, as does a dialog that never opened, so the one check after the click covers both.
    bool closed = false;
    ModalExpectation expectation(dialog, [&](QWidget* d) {
        enter_date(d, Date{"05", "03", "06"});
        // Looked up as a plain QWidget, since Text1 of obs is a QPlainTextEdit while the boxes of
        // the sheets are QLineEdits.
        QWidget* field = d->findChild<QWidget*>(box);
        QVERIFY(field);
        field->setFocus();
        type_text(field, QStringLiteral("120"));
        // The question comes up during the press on "Закрыть", so its answer must be ready
        // beforehand. Once "yes" is clicked the dialog itself has to be gone too.
        ModalExpectation answer("unentered_question", [](QWidget* box) { click(box, "yes"); });
        press(d, "Command2", QStringLiteral("Закрыть"));
        QVERIFY(answer.opened());
        closed = !d->isVisible();
    });
    click_item(w->examination_list(), item);
    QVERIFY(closed);
    QCOMPARE(w->get_document_text(), before);
}

// caption serves as both the list text and the window title here. The rows with a fixed number
// rely on the order of the list; stored names are expected at its end, where -1 finds them.
void TestLaboratoryDialogs::free_text_result_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("row"); // of List20, -1 for the last
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Date>("date");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("added");

    QTest::newRow("RW") << QStringList{} << 3 << "RW" << Date{"12", "03", "06"} << "отрицательно"
                        << QStringLiteral(" RW от 12 03 06: отрицательно");
    QTest::newRow("the doctor's own examination")
        << QStringList{"Дерматоскопия"} << -1 << "Дерматоскопия" << Date{"01", "12", "99"} << "без особенностей"
        << QStringLiteral(" Дерматоскопия от 01 12 99: без особенностей");
    QTest::newRow("a stored RW opens the same dialog")
        << QStringList{"RW"} << -1 << "RW" << Date{"12", "03", "06"} << "отрицательно"
        << QStringLiteral(" RW от 12 03 06: отрицательно");
    // The spaces between the date parts stay when the parts are empty, which leaves three spaces
    // before the colon.
    QTest::newRow("consultant, no date, empty result")
        << QStringList{} << 13 << "Терапевт" << Date{} << "" << QStringLiteral(" Терапевт от   : ");
    QTest::newRow("result of two lines") << QStringList{} << 9 << "Мазок на гонорею, трихомонады"
                                         << Date{"12", "03", "06"} << "gn -\ntr -"
                                         << QStringLiteral(" Мазок на гонорею, трихомонады от 12 03 06: gn -\r\ntr -");
}

void TestLaboratoryDialogs::free_text_result()
{
    QFETCH(QStringList, stored);
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(Date, date);
    QFETCH(QString, result);
    QFETCH(QString, added);

    Sandbox sb;
    // Stored before the window is made, so that the names are in place when the examinations list
    // is filled.
    store_list(sb, QStringLiteral("db"), stored);
    auto w = shown_window(sb);
    trigger_menu(w.get(), "prot9");
    QListWidget* list20 = w->examination_list();
    // Worked out only now, when the list has its rows, so the test need not know how many there
    // are.
    if (row < 0)
        row = list20->count() - 1;
    // Shows a shifted row number as a wrong name before any dialog is opened.
    QCOMPARE(list20->item(row)->text(), caption);
    w->set_document_text(before);
    bool entered = false;
    ModalExpectation obs(QStringLiteral("obs"), [&](QWidget* d) {
        QCOMPARE(d->windowTitle(), caption);
        QVERIFY(has_label(d, QStringLiteral("дата")));
        check_fresh_date(d);
        auto* text1 = d->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        QVERIFY(text1);
        QCOMPARE(text1->toPlainText(), QString());
        QCOMPARE(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(d->width() <= 1366 && d->height() <= 768);
        enter_date(d, date);
        text1->setFocus();
        // An empty result splits into one empty line, so the loop runs once and types nothing. "gn
        // -\ntr -" becomes two lines with a Return between them, and the document is expected to
        // hold "\r\n" there.
        const QStringList lines = result.split(QLatin1Char('\n'));
        for (int n = 0; n < lines.size(); ++n) {
            if (n > 0)
                QTest::keyClick(text1, Qt::Key_Return);
            type_text(text1, lines[n]);
        }
        press(d, "Command1", QStringLiteral("Ввести"));
        entered = !d->isVisible();
    });
    click_row(list20, row);
    QVERIFY(entered);
    // The result follows on the same line, as in "Осмотр. RW от 12 03 06: отрицательно", whereas a
    // sheet starts a new line.
    QCOMPARE(w->get_document_text(), before + added);
}

// Creates the QApplication that widgets need. The moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestLaboratoryDialogs)
#include "tst_laboratory_dialogs.moc"
