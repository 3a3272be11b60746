// The journal reader over small journals made for the purpose, and the dates as doctors type them.
#include "app/current_case.h"
#include "records/registration.h"
#include "records/text_file.h"
#include "reports/journal_dates.h"
#include "reports/journal_reader.h"

#include <QBuffer>
#include <QtTest>

using namespace kovir;

namespace {

// Everything the reader hands over, one line of text each, in the order of the file.
class DumpSink : public JournalSink {
public:
    // Filled in call order and compared as a whole list, so a lost, doubled or misplaced call
    // fails a test just as a wrong text does.
    QStringList dump;

    void header(qint64 line, QByteArrayView date) override
    {
        // The "c" comes from this format and not from the journal, so the dump looks the same
        // whichever letter the file has before the date. The bytes are decoded here into a text of
        // their own; nothing in the dump refers to the reader's buffer after the call.
        dump << QStringLiteral("%1 журнал c %2").arg(line).arg(decode_cp1251(date.toByteArray()));
    }
    void entry(const JournalRecord& record) override
    {
        const JournalEntry e = decoded(record);
        // The first arg() fills %1 with the line, the second fills %2 to %7 in a single pass, so a
        // percent sign inside a name or a diagnosis is not taken for a place to fill.
        QString text = QStringLiteral("%1 запись %2|%3|%4|%5|%6|%7")
                           .arg(e.line)
                           .arg(e.number, e.registered, e.name, e.birth_date, e.case_number, e.diagnosis);
        // An entry whose stay line has two empty dates still gets " с  по "; only a missing stay
        // line gives the other wording. The two cases must stay distinguishable in the dump.
        text += e.has_stay_line ? QStringLiteral(" с %1 по %2").arg(e.admitted, e.discharged)
                                : QStringLiteral(" без строки пребывания");
        // Added after either wording, since an entry can be torn in its stay line or before it has
        // one.
        if (e.torn)
            text += QStringLiteral(" оборвана");
        dump << text;
    }
    void stray(qint64 line, QByteArrayView text, StrayLine kind) override
    {
        // Indexed by the value of StrayLine, so the order here has to follow the enum: 0, 1 and 2.
        // A new kind needs its word added, or the index runs past the end.
        static const char* const kinds[] = {"чужая", "пребывание без записи", "оборвана"};
        dump << QStringLiteral("%1 строка %2: %3")
                    .arg(line)
                    .arg(QString::fromUtf8(kinds[int(kind)]), decode_cp1251(text.toByteArray()));
    }
};

// Birth date and case number are fixed, which is why "05.03.71|123" recurs in the expected dumps.
// The dates of the stay are plain text, kept as typed: "1.2.06" must come back as "1.2.06".
CurrentCase patient(const QString& name, const QString& diagnosis, const QString& admitted, const QString& discharged)
{
    CurrentCase c;
    c.patient_name = name;
    c.birth_date = QStringLiteral("05.03.71");
    c.case_number = QStringLiteral("123");
    c.diagnosis = diagnosis;
    c.admission_date = admitted;
    c.discharge_date = discharged;
    return c;
}

// Lines written by the program's own registration code.
QStringList header(const QDate& date, bool from_question)
{
    return journal_header(date, from_question);
}
QStringList entry(qint64 n, const QDate& date, const CurrentCase& c)
{
    // The journals are built by the writing code, so a change of layout there that the reader does
    // not follow shows up as a failure here.
    return journal_entry(n, date, c);
}

QByteArray journal(const QStringList& lines)
{
    return encode_lines(lines);
}

// Feeds the parser slices of the given size and returns the whole dump. The piece must be above
// zero, or the loop would not advance.
QStringList read_in_pieces(const QByteArray& bytes, qsizetype piece)
{
    DumpSink sink;
    JournalParser parser(sink);
    // The last slice is cut to what is left: 10 bytes in pieces of 7 go in as 7 and 3. With no
    // bytes the loop is skipped and only finish() is called.
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        parser.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    // Has to come after the last piece and before the dump is returned: only the end of input
    // shows that a line without a line end is torn, or that an entry gets no stay line.
    parser.finish();
    return sink.dump;
}

const QDate kDay(2006, 2, 10);

} // namespace

class TestJournalReader : public QObject {
    Q_OBJECT

private slots:
    // Today is a column of its own, so the century chosen for a two digit year does not depend on
    // the day the test runs.
    void dates_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("date");
        // The turning point for two digit years: a date up to 15.03.2026 belongs to the 2000s, a
        // later one to the 1900s. The rows for 15.03.26 and 16.03.26 stand on either side of it.
        const QDate today(2026, 3, 15);
        QTest::newRow("one digit day and month, two digit year") << QByteArray("1.2.06") << today << QDate(2006, 2, 1);
        QTest::newRow("the short date form") << QByteArray("01.02.2006") << today << QDate(2006, 2, 1);
        QTest::newRow("two digit everything") << QByteArray("01.02.06") << today << QDate(2006, 2, 1);
        QTest::newRow("four digit year, one digit day") << QByteArray("1.12.1999") << today << QDate(1999, 12, 1);
        QTest::newRow("spaces around") << QByteArray(" 10.02.06 ") << today << QDate(2006, 2, 10);
        QTest::newRow("yy of a later year is the last century") << QByteArray("01.02.99") << today << QDate(1999, 2, 1);
        QTest::newRow("yy of this year up to today") << QByteArray("15.03.26") << today << QDate(2026, 3, 15);
        QTest::newRow("yy of this year after today") << QByteArray("16.03.26") << today << QDate(1926, 3, 16);
        QTest::newRow("yy of next year") << QByteArray("01.01.27") << today << QDate(1927, 1, 1);
        // Shows that the day is checked in the century chosen: 2000 is a leap year, 1900 is not.
        QTest::newRow("29.02.00 is 2000's") << QByteArray("29.02.00") << today << QDate(2000, 2, 29);
        QTest::newRow("29.02 of a leap year") << QByteArray("29.2.24") << today << QDate(2024, 2, 29);
        // Neither 2025 nor 1925 has this day. An invalid QDate in the last column stands for "not
        // a date" from here on.
        QTest::newRow("29.02 of a common year") << QByteArray("29.02.25") << today << QDate();
        QTest::newRow("31 February") << QByteArray("31.02.06") << today << QDate();
        QTest::newRow("month 13") << QByteArray("01.13.06") << today << QDate();
        QTest::newRow("day 0") << QByteArray("0.02.06") << today << QDate();
        QTest::newRow("one digit year") << QByteArray("01.02.6") << today << QDate();
        QTest::newRow("three digit year") << QByteArray("01.02.206") << today << QDate();
        QTest::newRow("three digit day") << QByteArray("001.02.06") << today << QDate();
        // QDate knows no year 0, so four digits alone do not make a year.
        QTest::newRow("the year 0") << QByteArray("01.01.0000") << today << QDate();
        QTest::newRow("slashes") << QByteArray("01/02/06") << today << QDate();
        QTest::newRow("a letter after") << QByteArray("01.02.06г") << today << QDate();
        QTest::newRow("empty") << QByteArray("") << today << QDate();
        QTest::newRow("the dots of a date never picked") << QByteArray("..") << today << QDate();
    }
    void dates()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QDate, today);
        QFETCH(QDate, date);
        const std::optional<QDate> read = read_journal_date(typed, today);
        // An empty result becomes an invalid QDate here, so this line alone would also accept an
        // optional holding an invalid date. The next line rules that out.
        QCOMPARE(read.value_or(QDate()), date);
        QCOMPARE(read.has_value(), date.isValid());
    }

    // Each expected text begins with the line of the file where the header, entry or stray line
    // starts, counted from 1.
    void journals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("found");

        const CurrentCase ivanov = patient("Иванов И.И.", "Псориаз обыкновенный", "1.2.06", "10.02.2006");
        const CurrentCase petrova = patient("Петрова Анна", "Чесотка", "01.02.06", "01.02.06");
        QTest::newRow("plain header")
            << journal(header(kDay, false) + entry(1, kDay, ivanov) + entry(2, kDay, petrova))
            << QStringList{"1 журнал c 10.02.2006",
                           "4 запись 1|10.02.2006|Иванов И.И.|05.03.71|123|Псориаз обыкновенный с 1.2.06 по 10.02.2006",
                           "6 запись 2|10.02.2006|Петрова Анна|05.03.71|123|Чесотка с 01.02.06 по 01.02.06"};
        QTest::newRow("header of the registration question")
            << journal(header(kDay, true) + entry(1, kDay, ivanov))
            << QStringList{"3 журнал c 10.02.2006",
                           "6 запись 1|10.02.2006|Иванов И.И.|05.03.71|123|Псориаз обыкновенный с 1.2.06 по 10.02.2006"};
        const QDate later(2007, 1, 9);
        QTest::newRow("several header blocks after restarts")
            << journal(header(kDay, false) + entry(1, kDay, ivanov) + header(later, true) + entry(1, later, petrova)
                       + header(later.addDays(1), false) + entry(1, later.addDays(1), ivanov))
            << QStringList{
                   "1 журнал c 10.02.2006",
                   "4 запись 1|10.02.2006|Иванов И.И.|05.03.71|123|Псориаз обыкновенный с 1.2.06 по 10.02.2006",
                   "8 журнал c 09.01.2007",
                   "11 запись 1|09.01.2007|Петрова Анна|05.03.71|123|Чесотка с 01.02.06 по 01.02.06",
                   "13 журнал c 10.01.2007",
                   "16 запись 1|10.01.2007|Иванов И.И.|05.03.71|123|Псориаз обыкновенный с 1.2.06 по 10.02.2006"};

        CurrentCase empty_fields = patient("", "", "", "");
        empty_fields.birth_date.clear();
        empty_fields.case_number.clear();
        // No header comes first: an entry is read without one. The fixed words of the line are
        // enough to find the empty fields between them.
        QTest::newRow("every field empty")
            << journal(entry(7, kDay, empty_fields)) << QStringList{"1 запись 7|10.02.2006|||| с  по "};
        CurrentCase spaced = patient("Иванов Иван Иванович", "Псориаз, прогрессирующая стадия", "1.2.06", "");
        QTest::newRow("a name of three words, no discharge date")
            << journal(entry(3, kDay, spaced))
            << QStringList{"1 запись 3|10.02.2006|Иванов Иван Иванович|05.03.71|123|Псориаз, прогрессирующая стадия с "
                           "1.2.06 по "};

        const CurrentCase pasted = patient("Иванов\r\nИван", "Чесотка", "1.2.06", "3.2.06");
        // The registration code writes the pasted CR and LF as one space each, hence the two
        // spaces in the name and an entry of the usual two lines.
        QTest::newRow("a name with a pasted break, mended when it was registered")
            << journal(entry(4, kDay, pasted))
            << QStringList{"1 запись 4|10.02.2006|Иванов  Иван|05.03.71|123|Чесотка с 1.2.06 по 3.2.06"};
        // Here the break is really in the file, so the entry's first line is spread over two. The
        // reader joins them with two spaces, giving the same name as the mended form, and reports
        // the line where the entry began.
        QTest::newRow("a name with a pasted break, from before the mending")
            << encode_cp1251(QStringLiteral("4. 10.02.2006  Иванов\r\nИван 05.03.71 г/р  И/б № 123 Диагноз: Чесотка\r\n"
                                            "Находился в отделении с 1.2.06 по 3.2.06\r\n"))
            << QStringList{"1 запись 4|10.02.2006|Иванов  Иван|05.03.71|123|Чесотка с 1.2.06 по 3.2.06"};

        const QByteArray two = journal(header(kDay, false) + entry(1, kDay, ivanov) + entry(2, kDay, petrova));
        // Six bytes less takes away CR LF and "2.06", leaving "01.0" of the discharge date. What
        // was read is kept and the entry marked torn.
        QTest::newRow("torn inside the last line B")
            << two.left(two.size() - 6)
            << QStringList{"1 журнал c 10.02.2006",
                           "4 запись 1|10.02.2006|Иванов И.И.|05.03.71|123|Псориаз обыкновенный с 1.2.06 по 10.02.2006",
                           "6 запись 2|10.02.2006|Петрова Анна|05.03.71|123|Чесотка с 01.02.06 по 01.0 оборвана"};
        // Only CR LF is missing and every field is complete, yet the entry counts as torn: without
        // a line end nobody can tell whether the text went on.
        QTest::newRow("torn before the last line end")
            << two.left(two.size() - 2)
            << QStringList{"1 журнал c 10.02.2006",
                           "4 запись 1|10.02.2006|Иванов И.И.|05.03.71|123|Псориаз обыкновенный с 1.2.06 по 10.02.2006",
                           "6 запись 2|10.02.2006|Петрова Анна|05.03.71|123|Чесотка с 01.02.06 по 01.02.06 оборвана"};
        const QByteArray first_line = encode_lines({entry(2, kDay, petrova).first()});
        // Twenty bytes, one per letter in CP1251, are "2. " (3), the date (10), two spaces and
        // "Петро" (5). Number and date are enough for an entry; the fields not reached stay empty.
        QTest::newRow("torn inside line A")
            << journal(entry(1, kDay, ivanov)) + first_line.left(20)
            << QStringList{"1 запись 1|10.02.2006|Иванов И.И.|05.03.71|123|Псориаз обыкновенный с 1.2.06 по 10.02.2006",
                           "3 запись 2|10.02.2006|Петро||| без строки пребывания оборвана"};
        // Cut before its date, the title is no header and is handed over as a torn stray line.
        QTest::newRow("torn inside the header") << encode_cp1251(QStringLiteral("Журнал дерматологического отд"))
                                                << QStringList{"1 строка оборвана: Журнал дерматологического отд"};

        // The foreign line closes entry 5, so the stay line after it belongs to nobody, just like
        // the one at the top of the file.
        QTest::newRow("lines that belong to no entry")
            << encode_cp1251(QStringLiteral("Находился в отделении с 1.2.06 по 3.2.06\r\n"
                                            "5. 10.02.2006  Сидоров С.С. 01.01.60 г/р  И/б № 9 Диагноз: Экзема\r\n"
                                            "исправлено от руки\r\n"
                                            "Находился в отделении с 1.2.06 по 3.2.06\r\n"))
            << QStringList{"1 строка пребывание без записи: Находился в отделении с 1.2.06 по 3.2.06",
                           "2 запись 5|10.02.2006|Сидоров С.С.|01.01.60|9|Экзема без строки пребывания",
                           "3 строка чужая: исправлено от руки",
                           "4 строка пребывание без записи: Находился в отделении с 1.2.06 по 3.2.06"};
        // Unlike a foreign line, a blank one neither parts an entry from its stay line nor shows
        // up in the dump.
        QTest::newRow("LF line ends and a blank line between")
            << encode_cp1251(QStringLiteral("5. 10.02.2006  Сидоров С.С. 01.01.60 г/р  И/б № 9 Диагноз: Экзема\n\n"
                                            "Находился в отделении с 1.2.06 по 3.2.06\n"))
            << QStringList{"1 запись 5|10.02.2006|Сидоров С.С.|01.01.60|9|Экзема с 1.2.06 по 3.2.06"};
        QTest::newRow("a Cyrillic с before the header date")
            << encode_cp1251(QStringLiteral("Журнал дерматологического отделения с 01.01.2005\r\n"))
            << QStringList{"1 журнал c 01.01.2005"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    // Small pieces split CR from LF, words and dates, so the parser has to carry unfinished lines
    // over from one feed to the next.
    void journals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, found);
        // One more than the size hands over the whole journal at once and keeps the piece above
        // zero for the empty file.
        QCOMPARE(read_in_pieces(bytes, bytes.size() + 1), found);
        // Where the pieces end changes nothing.
        for (qsizetype piece : {1, 2, 3, 7, 64})
            QCOMPARE(read_in_pieces(bytes, piece), found);
    }

    void an_overlong_line_is_cut_and_stray()
    {
        // Begins like an entry and is 103 bytes over the limit: 3 for "1. " and 100 more letters.
        const QByteArray line = "1. " + QByteArray(JournalParser::kMaxLineBytes + 100, 'x');
        const QByteArray bytes
            = line + "\r\n" + encode_cp1251(QStringLiteral("Находился в отделении с 1.2.06 по 3.2.06\r\n"));
        for (qsizetype piece : {bytes.size(), qsizetype(4096)}) {
            const QStringList dump = read_in_pieces(bytes, piece);
            // The part beyond the limit is dropped up to the line end; it must not turn up as a
            // line of its own or shift the numbering, so the next line is still 2.
            QCOMPARE(dump.size(), 2);
            QCOMPARE(dump.at(0), "1 строка чужая: " + QString::fromLatin1(line.left(JournalParser::kMaxLineBytes)));
            // The overlong line opened no entry, so this stay line has none to join.
            QCOMPARE(dump.at(1), "2 строка пребывание без записи: Находился в отделении с 1.2.06 по 3.2.06");
        }
    }

    void reads_a_device_with_progress_and_stops_when_cancelled()
    {
        QStringList lines = header(kDay, false);
        for (int n = 1; n <= 20000; ++n)
            lines += entry(n, kDay, patient("Иванов И.И.", "Чесотка", "1.2.06", "3.2.06"));
        QByteArray bytes = journal(lines);
        // QBuffer works on the array itself, not a copy, so bytes must outlive it and stay
        // unchanged.
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        DumpSink sink;
        QList<qint64> progress;
        QCOMPARE(read_journal(device, sink, [&](qint64 read) { progress << read; }), JournalReadOutcome::Done);
        QCOMPARE(sink.dump.size(), 20001);
        QCOMPARE(sink.dump.last(), "40002 запись 20000|10.02.2006|Иванов И.И.|05.03.71|123|Чесотка с 1.2.06 по 3.2.06");
        // More than one report proves the device is read in steps; the last must equal the full
        // size, so that a progress bar reaches its end.
        QVERIFY(progress.size() > 1);
        QCOMPARE(progress.last(), bytes.size());

        // The first reading left the device at its end.
        device.seek(0);
        DumpSink cancelled_sink;
        // Set from within the first progress report, so the reader has to look at the flag between
        // steps. How many entries arrive before it stops is left open; they only have to be fewer
        // than all.
        std::atomic<bool> cancel = false;
        QCOMPARE(read_journal(
                     device, cancelled_sink, [&](qint64) { cancel = true; }, &cancel),
                 JournalReadOutcome::Cancelled);
        QVERIFY(cancelled_sink.dump.size() < 20001);
    }
};

// Runs without an application object, which neither the parser nor QBuffer needs. The moc file is
// included because the class with Q_OBJECT is declared in this source file.
QTEST_APPLESS_MAIN(TestJournalReader)
#include "tst_journal_reader.moc"
