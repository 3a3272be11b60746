/*
 * Checks how a line of document text is cut into bold, superscript and plain runs, and which calls
 * a whole text makes on an output. One table feeds literal lines to printed_line and compares the
 * runs in the compact notation that shown builds. A second table takes its lines from the recipe
 * functions, so a heading reworded there without its opening being recognised fails here. The last
 * test records the output calls and compares them in order.
 */
#include "app/complaint_phrasing.h"
#include "app/current_case.h"
#include "app/phrase_vocabulary.h"
#include "records/epicrisis_header.h"
#include "records/sick_leave_block.h"
#include "sections/anamnesis_recipes.h"
#include "sections/laboratory_forms.h"
#include "sections/laboratory_recipes.h"
#include "sections/objective_status_recipes.h"
#include "sections/status_localis_recipes.h"
#include "wordout/printed_lines.h"
#include "wordout/recording_word_output.h"

#include <QtTest>

using namespace kovir;

namespace {

// A printed line as "[bold]", "^superscript^" and plain stretches, with the non-breaking
// characters shown as "~" (space), "‐" (hyphen) and "+" (word joiner).
QString shown(const std::vector<PrintedRun>& runs)
{
    QString out;
    for (const PrintedRun& run : runs) {
        QString text = run.text;
        // The marks stand for characters that are invisible or look like ordinary ones, so a
        // failed comparison shows where they differ. The expected strings hold U+2010 for a
        // non-breaking hyphen, which is not the "-" of the keyboard.
        text.replace(QChar(0x00A0), QLatin1Char('~'));
        text.replace(QChar(0x2011), QChar(0x2010));
        text.replace(QChar(0x2060), QLatin1Char('+'));
        if (run.superscript)
            text = QLatin1Char('^') + text + QLatin1Char('^');
        if (run.bold)
            text = QLatin1Char('[') + text + QLatin1Char(']');
        // Two bold runs side by side would show as "[a][b]", so the notation also pins where a
        // bold run ends. Neighbouring plain runs cannot be told apart.
        out += text;
    }
    return out;
}

// The line of text that starts with the recipe's heading.
QString line_starting(const QString& text, const QString& start)
{
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& line : lines)
        if (line.startsWith(start))
            return line;
    // A miss gives a text that starts with no heading, so the checks on it fail instead of
    // comparing empty strings.
    return QStringLiteral("<no line starts with %1>").arg(start);
}

} // namespace

class TestPrintedLines : public QObject {
    Q_OBJECT

private slots:
    // How a line of the document is set in the printed copy.
    void line_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain") << "Жалобы на зуд."
                               << "Жалобы на зуд.";
        QTest::newRow("heading alone") << "An. morbi"
                                       << "[An. morbi]";
        QTest::newRow("colon of the opening bold") << "An. vitae:"
                                                   << "[An. vitae:]";
        // The space after the colon belongs to the bold run.
        QTest::newRow("opening then text") << "При выписке: жалоб нет. "
                                           << "[При выписке: ]жалоб нет. ";
        QTest::newRow("only at the start") << "Состояние. Объективно"
                                           << "Состояние. Объективно";
        QTest::newRow("indented heading") << "     Дерматологический статус"
                                          << "[     Дерматологический статус]";
        // The caret disappears and its digits become the superscript run. The word joiner follows
        // the slash, so "10^12/л" cannot break before its last letter.
        QTest::newRow("exponents") << "Эр 4,5 х 10^12/л; Лейк 6 х 10^9/л; "
                                   << "Эр 4,5~х~10^12^/+л; Лейк 6~х~10^9^/+л; ";
        // The bold stops before the date, which changes from case to case. Of the spaces after it,
        // just those between a number and its unit are replaced.
        QTest::newRow("laboratory line") << "Клинический анализ крови от 12.03.06:  Hb 120 г/л; Соэ 5 мм/ч; "
                                         << "[Клинический анализ крови от ]12.03.06:  Hb 120~г/+л; Соэ 5~мм/+ч; ";
        // Both spaces are replaced one for one, so the spacing keeps its width in characters.
        QTest::newRow("two spaces before the unit") << "К 4.5  ммоль/л; "
                                                    << "К 4.5~~ммоль/+л; ";
        QTest::newRow("range") << "Лейкоциты 0-1  в п/зр; Эритроциты 10-15 в п/зр; "
                               << "Лейкоциты 0‐1~~в~п/+зр; Эритроциты 10‐15~в~п/+зр; ";
        // "в мин" is a unit with a space of its own, so both spaces are tied. "120 / 80" has no
        // unit after it and stays as typed.
        QTest::newRow("vital signs") << "ЧДД 18 в мин, ЧCC 72 в мин, АД 120 / 80."
                                     << "ЧДД 18~в~мин, ЧCC 72~в~мин, АД 120 / 80.";
        QTest::newRow("no unit, no change") << "2 раза в день, 10 дней"
                                            << "2 раза в день, 10 дней";
        // "мл" also begins "млн", so a unit counts only where the word ends.
        QTest::newRow("a unit inside a word is none") << "5 мл; 5 млн"
                                                      << "5~мл; 5 млн";
        // The hyphen of a range stands between two digits; here there is a letter on at least one
        // side.
        QTest::newRow("a hyphen not in a range") << "Альфа-амилаза 3 г/л; МКБ-10"
                                                 << "Альфа-амилаза 3~г/+л; МКБ-10";
        QTest::newRow("a slash outside a unit") << "и/б № 5, 1/2 таблетки"
                                                << "и/б № 5, 1/2 таблетки";
        QTest::newRow("caret without digits") << "a^b 10^x"
                                              << "a^b 10^x";
        // No runs and a single empty run both show as an empty string, so this row accepts either.
        QTest::newRow("empty") << ""
                               << "";
    }

    void line()
    {
        QFETCH(QString, line);
        QFETCH(QString, printed);
        const std::vector<PrintedRun> runs = printed_line(line);
        QCOMPARE(shown(runs), printed);
    }

    // The openings are the recipes' own: a line each recipe writes starts with one, and prints it bold.
    void openings_come_from_the_recipes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opening");

        AnamnesisPicks picks;
        QTest::newRow("anamnesis morbi") << complaint_pick_text(picks, "2", "нед", "зуд") << kMorbiHeading;
        QTest::newRow("anamnesis vitae") << life_history_text(picks, LifeHistoryList::PastDiseases, "корь")
                                         << kVitaeListHeading;
        // This object has been through no earlier recipe call, so the row does not depend on the
        // two above it.
        AnamnesisPicks fresh;
        QTest::newRow("anamnesis vitae, chronic")
            << life_history_text(fresh, LifeHistoryList::ChronicDiseases, "гастрит") << kVitaeHeading;
        QTest::newRow("epidemiology") << epidemiology_text("", "", "") << kEpidemiologyHeading;
        QTest::newRow("objective") << objective_section("") << kObjectiveHeading;
        const ObjectiveList* breathing = find_objective_list("List13");
        // Leaves the function before the null pointer would be used in the next row.
        QVERIFY(breathing);
        // The heading may hold line breaks, while line_starting returns a single line, so its
        // first non-empty line is the one expected.
        QTest::newRow("objective list heading")
            << breathing->heading << breathing->heading.split("\r\n", Qt::SkipEmptyParts).constFirst();
        QTest::newRow("status localis") << status_localis_section({}, "") << kStatusLocalisHeading;
        QTest::newRow("laboratory") << lab_form_text(urinalysis_form(), {"01", "02", "26"}, {})
                                    << urinalysis_form().heading;
        // These two texts are put together from the heading constants. The leading break makes the
        // first line empty, and line_starting has to pass over it.
        QTest::newRow("list section") << "\r\n" + kRecommendationsHeading << kRecommendationsHeading;
        QTest::newRow("at discharge") << "\r\n" + kAtDischargeHeading + "жалоб нет. " << kAtDischargeHeading;
        CurrentCase c;
        c.diagnosis = "Псориаз";
        QTest::newRow("diagnosis") << epicrisis_header(c) << "Кл. диагноз:  ";
        QTest::newRow("complaints") << complaint_phrase("зуд", true, 1) << kComplaintsLeadIn;
        // Set only now: the rows above already hold the text made from the case without a number.
        c.sick_leave_number = "123";
        QTest::newRow("sick leave") << sick_leave_block(c) << kSickLeaveLead;
    }

    void openings_come_from_the_recipes()
    {
        QFETCH(QString, text);
        QFETCH(QString, opening);
        const QString line = line_starting(text, opening);
        QCOMPARE(opening_of(line), opening);
        const std::vector<PrintedRun> runs = printed_line(line);
        // front() on an empty vector is undefined, so this has to come first.
        QVERIFY(!runs.empty());
        // The whole first run must equal the opening, so a bold run that goes on into the text, or
        // stops short of it, fails.
        QCOMPARE(runs.front().text, opening);
        QVERIFY(runs.front().bold);
    }

    // One paragraph per line, the opening's paragraph kept with the next; styles off after each line.
    void typed_as_paragraphs()
    {
        RecordingWordOutput out;
        type_document_text(out, "Локальный статус\r\nКожа 10^9/л\r\n\r\nКонец");
        // "Keep with next" is sent when it changes: 1 for the heading, 0 for the line after it,
        // and nothing for the last two. The blank line is a bare paragraph, and the last line is
        // closed by one too although the text does not end in a break.
        QCOMPARE(out.calls().join('\n'),
                 QStringList({"keep with next 1", "bold 1", "text «Локальный статус»", "bold 0", "paragraph",
                              "keep with next 0", "text «Кожа 10»", "superscript 1", "text «9»", "superscript 0",
                              "text «/л»", "paragraph", "paragraph", "text «Конец»", "paragraph"})
                     .join('\n'));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPrintedLines)
#include "tst_printed_lines.moc"
