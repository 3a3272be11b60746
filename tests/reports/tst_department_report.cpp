// The report's reading of the journal (counted stays, codes, what cannot be counted), its tables,
// and a journal of 100,000 entries written by the registration texts against counts made here.
#include "app/app_context.h"
#include "app/current_case.h"
#include "app/document.h"
#include "icd10/catalog.h"
#include "icd10/directory.h"
#include "records/epicrisis_header.h"
#include "records/registration.h"
#include "records/text_file.h"
#include "reports/department_report.h"
#include "reports/journal_reading.h"
#include "reports/report_print.h"
#include "store/settings_store.h"
#include "support/journal_generator.h"
#include "wordout/recording_word_output.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace kovir;

using Protocols = QList<QPair<QString, QString>>;

namespace {

// Passed as the reading day in place of the clock, so the results do not change with the date of
// the run. It lies after every stay in the hand-written journals, the latest discharge being
// 10.12.2026. The generated journal brings its own reading day instead.
const QDate kToday(2026, 12, 22);

// The static keeps one reference for the whole run. That is why the tests may pass
// directory().get() on: the temporary shared_ptr dies at the end of the statement, but the
// directory it pointed to stays alive.
std::shared_ptr<const icd10::Directory> directory()
{
    // Loaded on the first call, afterwards only the pointer is copied. A failed load leaves it
    // null, which initTestCase turns into a stop before any test uses it.
    static const std::shared_ptr<const icd10::Directory> loaded
        = icd10::load_directory(QString::fromUtf16(icd10::kDirectoryResource)).directory;
    return loaded;
}

// A data folder of its own with the journal and protocols given.
struct Folder {
    // Owns the tree on disk and deletes it when the Folder is destroyed, so a Folder has to live
    // until the reading of its paths has ended.
    QTemporaryDir dir;
    QString journal() const { return dir.filePath(QStringLiteral("Док/Журнал.txt")); }
    QString protocols() const { return dir.filePath(QStringLiteral("Док/Прот")); }

    // Writes the files at once, so a constructed Folder is ready to read. Each pair in
    // protocols_text is a file name and the text of that protocol.
    Folder(const QByteArray& journal_bytes, const Protocols& protocols_text = {})
    {
        // Making "Док/Прот" also makes its parent "Док". It has to come first, since QFile::open
        // creates a file but not the folders above it.
        QDir().mkpath(protocols());
        // The file is flushed and closed when the constructor returns, so a reading started
        // afterwards sees the full journal. Each protocol is closed at the end of its own loop
        // pass.
        QFile file(journal());
        if (file.open(QIODevice::WriteOnly))
            file.write(journal_bytes);
        for (const auto& [name, text] : protocols_text) {
            QFile protocol(QDir(protocols()).filePath(name));
            if (protocol.open(QIODevice::WriteOnly))
                protocol.write(protocol_bytes(text));
        }
    }
};

// Reads a folder to the end: the cancel flag is never set and the progress callback is left empty.
// The outcome is dropped, so a test that cares about it has to call read_department_journal
// itself.
JournalContents read(const Folder& folder)
{
    std::atomic<bool> cancel = false;
    JournalReading reading
        = read_department_journal(folder.journal(), folder.protocols(), directory(), kToday, {}, cancel);
    // A member of a local is not moved by a plain return, so std::move spares a copy of the lists
    // of stays and entries.
    return std::move(reading.contents);
}

// Puts the reading into one comparable list. Counted stays come first and unreadable entries after
// them, whatever their order in the journal, so expected lists are written the same way.
QStringList dump(const JournalContents& contents)
{
    QStringList lines;
    // A stay holds an index into contents.codes, not the code itself, and a negative index means
    // that no code was found. Two stays with B86 can therefore share one string. The
    // three-argument arg() fills its places in one pass.
    for (const CountedStay& counted : contents.stays)
        lines << QStringLiteral("%1-%2 %3")
                     .arg(counted.stay.admitted.toString(QStringLiteral("dd.MM.yyyy")),
                          counted.stay.discharged.toString(QStringLiteral("dd.MM.yyyy")),
                          counted.code < 0 ? QStringLiteral("без шифра") : contents.codes.at(counted.code));
    // The reason and the text go into one arg() call because both are filled in a single pass: a
    // "%1" inside a journal line would stay as it is instead of being taken for a place to fill.
    for (const UnreadableEntry& entry : contents.unreadable)
        lines << QStringLiteral("строка %1: %2: %3").arg(entry.line).arg(entry.reason, entry.text);
    return lines;
}

// Flattens a table to its header, its rows and then its notes, with cells joined by "|". An empty
// cell stays visible: the row of patients without a code reads "|без шифра|1". Only the shown text
// is compared here, while the numbers behind the cells are checked in the test with 100,000
// entries.
QStringList texts(const ReportTable& table)
{
    QStringList lines{table.header.join(QLatin1Char('|'))};
    for (const QList<ReportCell>& row : table.rows) {
        QStringList cells;
        for (const ReportCell& cell : row)
            cells << cell.text;
        lines << cells.join(QLatin1Char('|'));
    }
    return lines + table.notes;
}

// The journal is read as Windows-1251 bytes, so the test texts are encoded before they are
// written. Line breaks are not added here: each text carries its own "\r\n".
QByteArray lines(const QString& text)
{
    return encode_cp1251(text);
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order of declaration. A
// slot ending in _data feeds the slot of the same name, and initTestCase is run before them all.
class TestDepartmentReport : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the other slots, so they can use the directory without
    // checking it for null.
    void initTestCase() { QVERIFY(directory()); }

    // Each row is one run of contents(). The column names and types must match the QFETCH calls
    // there, otherwise the run stops on a lookup that fails.
    void contents_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<Protocols>("protocols");
        QTest::addColumn<QStringList>("found");

        const QString header = QStringLiteral(
            "Журнал дерматологического отделения c 01.02.2006\r\n"
            "*========----=====----====----====----====----====-----======----====----====-----======*\r\n\r\n");
        // Covers one-digit days and months, years of two and four digits, an extra space after "с"
        // and one at the line's end. "99" has to become 1999 while "06" becomes 2006. The second
        // entry is admitted and discharged on one day and still counts as a stay. "Экзема кистей"
        // yields no code, so the dump shows "без шифра".
        QTest::newRow("every date form, and the same day")
            << lines(header
                     + "1. 10.02.2006  Иванов И.И. 05.03.71 г/р  И/б № 1 Диагноз: Экзема кистей\r\n"
                       "Находился в отделении с 1.2.06 по 10.02.2006\r\n"
                       "2. 10.02.2006  Петров П.П. 05.03.71 г/р  И/б № 2 Диагноз: Экзема кистей\r\n"
                       "Находился в отделении с 01.02.06 по 01.02.06\r\n"
                       "3. 10.02.2006  Сидоров С.С. 05.03.71 г/р  И/б № 3 Диагноз: Экзема кистей\r\n"
                       "Находился в отделении с  28.12.99 по 5.1.2000 \r\n")
            << Protocols{}
            << QStringList{"01.02.2006-10.02.2006 без шифра", "01.02.2006-01.02.2006 без шифра",
                           "28.12.1999-05.01.2000 без шифра"};

        // One reason for each entry, with the number of the line it begins on: 4, 6, 8, 10 and 12,
        // then 13, because the fifth entry has no line of stay. Two reasons for one entry are
        // joined by "; ", its two lines by " / ". The last entry ends in "10.2" with no line break
        // after it, and is reported as cut off rather than as a date that cannot be read.
        QTest::newRow("dates that cannot be read")
            << lines(header
                     + "1. 10.02.2006  Иванов И.И. 05.03.71 г/р  И/б № 1 Диагноз: Чесотка\r\n"
                       "Находился в отделении с 1.2.06 по 31.02.06\r\n"
                       "2. 10.02.2006  Петров П.П. 05.03.71 г/р  И/б № 2 Диагноз: Чесотка\r\n"
                       "Находился в отделении с  по \r\n"
                       "3. 10.02.2006  Сидоров С.С. 05.03.71 г/р  И/б № 3 Диагноз: Чесотка\r\n"
                       "Находился в отделении с 10.2.06 по 1.2.06\r\n"
                       "4. 10.02.2006  Орлов О.О. 05.03.71 г/р  И/б № 4 Диагноз: Чесотка\r\n"
                       "Находился в отделении с первого по 1.2.06\r\n"
                       "5. 10.02.2006  Котов К.К. 05.03.71 г/р  И/б № 5 Диагноз: Чесотка\r\n"
                       "6. 10.02.2006  Лисин Л.Л. 05.03.71 г/р  И/б № 6 Диагноз: Чесотка\r\n"
                       "Находился в отделении с 1.2.06 по 10.2")
            << Protocols{}
            << QStringList{
                   "строка 4: дата выписки не читается: 1. 10.02.2006  Иванов И.И. 05.03.71 г/р  И/б № 1 Диагноз: "
                   "Чесотка / Находился в отделении с 1.2.06 по 31.02.06",
                   "строка 6: нет даты поступления; нет даты выписки: 2. 10.02.2006  Петров П.П. 05.03.71 г/р  "
                   "И/б № 2 Диагноз: Чесотка / Находился в отделении с  по ",
                   "строка 8: дата выписки раньше даты поступления: 3. 10.02.2006  Сидоров С.С. 05.03.71 г/р  "
                   "И/б № 3 Диагноз: Чесотка / Находился в отделении с 10.2.06 по 1.2.06",
                   "строка 10: дата поступления не читается: 4. 10.02.2006  Орлов О.О. 05.03.71 г/р  И/б № 4 "
                   "Диагноз: Чесотка / Находился в отделении с первого по 1.2.06",
                   "строка 12: нет строки «Находился в отделении с … по …»: 5. 10.02.2006  Котов К.К. 05.03.71 "
                   "г/р  И/б № 5 Диагноз: Чесотка",
                   "строка 13: запись оборвана в конце журнала: 6. 10.02.2006  Лисин Л.Л. 05.03.71 г/р  И/б № 6 "
                   "Диагноз: Чесотка / Находился в отделении с 1.2.06 по 10.2"};

        QTest::newRow("lines of no entry are listed")
            << lines(header + "Находился в отделении с 1.2.06 по 3.2.06\r\nисправлено\tот руки\r\n"
                     + "1. 10.02.2006  Иванов И.И. 05.03.71 г/р  И/б № 1 Диагноз: Чесотка\r\n"
                       "Находился в отделении с 1.2.06 по 3.2.06\r\nНаходился в отде")
            << Protocols{}
            << QStringList{"01.02.2006-03.02.2006 B86",
                           "строка 4: строка пребывания без записи больного: Находился в отделении с 1.2.06 по 3.2.06",
                           "строка 5: строка не из журнала: исправлено от руки",
                           "строка 8: строка оборвана в конце журнала: Находился в отде"};

        // The diagnosis stays "Чесотка", which alone would give B86. An L40.0 in the result can
        // therefore only have come from the protocol. The other three cases are copies that differ
        // in name and code.
        CurrentCase coded;
        coded.patient_name = QStringLiteral("Иванов И.И.");
        coded.icd_code = QStringLiteral("L40.0");
        coded.diagnosis = QStringLiteral("Чесотка");
        // The Cyrillic "Д" sits on the key of the Latin "L", so "Д20.8" is L20.8 typed in the
        // Russian layout, and the reading has to turn it back.
        CurrentCase russian_layout = coded;
        russian_layout.patient_name = QStringLiteral("Петров П.П.");
        russian_layout.icd_code = QStringLiteral("Д20.8");
        // Text in the place of the code that is no code is kept as written: the stay is counted
        // under "псориаз?" and does not fall back to the diagnosis.
        CurrentCase not_a_code = coded;
        not_a_code.patient_name = QStringLiteral("Сидоров С.С.");
        not_a_code.icd_code = QStringLiteral("псориаз?");
        // With an empty code in the protocol the diagnosis decides, and the stay gets B86.
        CurrentCase uncoded = coded;
        uncoded.patient_name = QStringLiteral("Орлов О.О.");
        uncoded.icd_code.clear();
        // The protocol names are built from the patient and this day, the date at the head of
        // entries 1 to 4. Entry 5 names Иванов again but is dated 11.02.2006, so his protocol of
        // the 10th must not lend it L40.0.
        const QDate day(2006, 2, 10);
        // Entries 1 to 4 meet the four protocols in turn. Entries 5 and 6 have none and rely on
        // their diagnosis: "Чесотка" followed by a complication is not matched to B86, so a
        // diagnosis that merely begins with a known title stays without a code.
        QTest::newRow("codes from the protocols, else from the diagnosis")
            << lines(header
                     + "1. 10.02.2006  Иванов И.И. 05.03.71 г/р  И/б № 1 Диагноз: Чесотка\r\n"
                       "Находился в отделении с 1.2.06 по 3.2.06\r\n"
                       "2. 10.02.2006  Петров П.П. 05.03.71 г/р  И/б № 2 Диагноз: Чесотка\r\n"
                       "Находился в отделении с 1.2.06 по 3.2.06\r\n"
                       "3. 10.02.2006  Сидоров С.С. 05.03.71 г/р  И/б № 3 Диагноз: Чесотка\r\n"
                       "Находился в отделении с 1.2.06 по 3.2.06\r\n"
                       "4. 10.02.2006  Орлов О.О. 05.03.71 г/р  И/б № 4 Диагноз: Чесотка\r\n"
                       "Находился в отделении с 1.2.06 по 3.2.06\r\n"
                       "5. 11.02.2006  Иванов И.И. 05.03.71 г/р  И/б № 5 Диагноз: Чесотка, осложнённая пиодермией\r\n"
                       "Находился в отделении с 1.2.06 по 3.2.06\r\n"
                       "6. 11.02.2006  Котов К.К. 05.03.71 г/р  И/б № 6 Диагноз: Сифилис сердечно-сосудистой системы\r\n"
                       "Находился в отделении с 1.2.06 по 3.2.06\r\n")
            << Protocols{{protocol_file_name(coded.patient_name, day), epicrisis_header(coded)},
                         {protocol_file_name(russian_layout.patient_name, day), epicrisis_header(russian_layout)},
                         {protocol_file_name(not_a_code.patient_name, day), epicrisis_header(not_a_code)},
                         {protocol_file_name(uncoded.patient_name, day), epicrisis_header(uncoded)}}
            << QStringList{"01.02.2006-03.02.2006 L40.0",     "01.02.2006-03.02.2006 L20.8",
                           "01.02.2006-03.02.2006 псориаз?",  "01.02.2006-03.02.2006 B86",
                           "01.02.2006-03.02.2006 без шифра", "01.02.2006-03.02.2006 без шифра"};
    }
    void contents()
    {
        QFETCH(QByteArray, journal);
        QFETCH(Protocols, protocols);
        QFETCH(QStringList, found);
        // Held in a local so that the temporary folder outlasts the reading in the next statement.
        const Folder folder(journal, protocols);
        QCOMPARE(dump(read(folder)), found);
    }

    // Registration itself writes the journal and the protocols: a name pasted with a line break,
    // namesakes of one day with numbered protocols, a patient registered again whose protocol is replaced.
    void finds_the_protocols_registration_wrote()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Док/Прот"))));
        SettingsStore store(dir.filePath(QStringLiteral("kovir.ini")));
        CurrentCase current;
        TextDocument document;
        // The context is built once, while the lambda below changes current and document before
        // each registration. The registrations see those changes, so both objects must outlive the
        // context.
        AppContext context{store, current, document, dir.path()};
        // Registers one patient and tells whether it succeeded. Discharge and registration date
        // are the same in each call, so protocols of the same name compete for one file name. The
        // diagnosis is "Чесотка" throughout, so a code other than B86 proves that a protocol was
        // found.
        auto registered = [&](const char* name, const char* birth, const char* code, const char* admitted) {
            current.patient_name = QString::fromUtf8(name);
            current.birth_date = QString::fromUtf8(birth);
            current.icd_code = QString::fromUtf8(code);
            current.diagnosis = QStringLiteral("Чесотка");
            current.admission_date = QString::fromUtf8(admitted);
            current.discharge_date = QStringLiteral("10.12.26");
            // Has to follow the filling of current: the header built here carries the code into
            // the document, and so into the protocol that the reading opens later.
            document.set_document_text(epicrisis_header(current));
            RegistrationOptions options;
            options.date = QDate(2026, 12, 10);
            return write_registration(context, options).ok;
        };
        // The line break in the name becomes two spaces in the file name, "Иванов  Иван". The
        // reading has to arrive at the same name from the journal to find L40.0.
        QVERIFY(registered("Иванов\r\nИван", "05.03.71", "L40.0", "1.12.26"));
        // Three registrations of one name on one day. The second has another birth date, so it is
        // a namesake and gets "(2)". The third repeats the birth date of the first and replaces
        // that protocol, so B86 is gone from the disk.
        QVERIFY(registered("Петров П.П.", "05.03.71", "B86", "2.12.26"));
        QVERIFY(registered("Петров П.П.", "01.01.80", "L20.8", "3.12.26"));
        QVERIFY(registered("Петров П.П.", "05.03.71", "A51.0", "4.12.26"));
        // Four registrations leave three files, since the last one wrote over the protocol of the
        // second.
        QCOMPARE(QDir(context.protocol_dir()).entryList(QDir::Files),
                 (QStringList{"Иванов  Иван 10_12_2026.txt", "Петров П.П. 10_12_2026 (2).txt",
                              "Петров П.П. 10_12_2026.txt"}));

        std::atomic<bool> cancel = false;
        const JournalReading reading
            = read_department_journal(context.journal_path(), context.protocol_dir(), directory(), kToday, {}, cancel);
        // The journal keeps all four entries. The stay from 02.12 was registered with B86 but now
        // shows A51.0, because it shares its protocol with the stay from 04.12. The namesake's
        // L20.8 comes from the numbered file.
        QCOMPARE(dump(reading.contents),
                 (QStringList{"01.12.2026-10.12.2026 L40.0", "02.12.2026-10.12.2026 A51.0",
                              "03.12.2026-10.12.2026 L20.8", "04.12.2026-10.12.2026 A51.0"}));
    }

    void tables()
    {
        const QByteArray journal = lines(QStringLiteral(
            "1. 05.01.2026  Иванов И.И. 05.03.71 г/р  И/б № 1 Диагноз: Чесотка\r\n"
            "Находился в отделении с 28.12.25 по 05.01.26\r\n"
            "2. 10.01.2026  Петров П.П. 05.03.71 г/р  И/б № 2 Диагноз: Псориаз обыкновенный\r\n"
            "Находился в отделении с 1.1.26 по 10.1.26\r\n"
            "3. 20.01.2026  Сидоров С.С. 05.03.71 г/р  И/б № 3 Диагноз: Псориаз обыкновенный\r\n"
            "Находился в отделении с 20.01.2026 по 20.01.2026\r\n"
            "4. 02.02.2026  Орлов О.О. 05.03.71 г/р  И/б № 4 Диагноз: Атопический дерматит неуточненный\r\n"
            "Находился в отделении с 25.01.26 по 2.2.26\r\n"
            "5. 02.02.2026  Котов К.К. 05.03.71 г/р  И/б № 5 Диагноз: Экзема кистей\r\n"
            "Находился в отделении с 25.01.26 по 2.2.26\r\n"
            "6. 03.02.2026  Котов К.К. 05.03.71 г/р  И/б № 6 Диагноз: Экзема кистей\r\n"
            "Находился в отделении с 25.01.26 по 30.02.26\r\n"));
        const Folder folder(journal);
        const JournalContents contents = read(folder);
        const DepartmentReport report
            = department_report(contents, directory().get(), QDate(2026, 1, 1), QDate(2026, 2, 28));

        // The day of discharge is not a bed-day unless it is also the day of admission. January
        // gets 4 days from the first stay (1 to 4 January), then 9, 1, 7 and 7, together 28, and
        // 28 / 3 discharges is 9,3. February gets 1 February from two stays. The first stay began
        // in December, so January has 4 admissions, not 5.
        QCOMPARE(texts(report.by_month),
                 (QStringList{"Месяц|Поступило|Выписано|Койко-дни|Средний койко-день", "январь 2026|4|3|28|9,3",
                              "февраль 2026|0|2|2|1,0", "Итого|4|5|30|6,0", bed_day_rule()}));
        // The indented blocks split the class above them and are not added again: 1 in class I, 3
        // in class XII and 1 without a code make the total of 5.
        QCOMPARE(texts(report.by_class),
                 (QStringList{"Класс, блок|Название|Выписано", "I|НЕКОТОРЫЕ ИНФЕКЦИОННЫЕ И ПАРАЗИТАРНЫЕ БОЛЕЗНИ|1",
                              "    B85-B89|ПЕДИКУЛЕЗ, АКАРИАЗ И ДРУГИЕ ИНФЕСТАЦИИ|1",
                              "XII|БОЛЕЗНИ КОЖИ И ПОДКОЖНОЙ КЛЕТЧАТКИ|3", "    L20-L30|ДЕРМАТИТ И ЭКЗЕМА|1",
                              "    L40-L45|ПАПУЛОСКВАМОЗНЫЕ НАРУШЕНИЯ|2", "|без шифра|1", "Всего||5",
                              "Считаются больные, выписанные в выбранный период."}));
        // The most frequent code comes first, and B86 stands before L20.9 at an equal count of 1.
        // The stay without a code is left out, so the counts here add up to 4, not 5.
        QCOMPARE(texts(report.top_codes),
                 (QStringList{"Шифр|Название|Выписано", "L40.0|Псориаз обыкновенный|2", "B86|Чесотка|1",
                              "L20.9|Атопический дерматит неуточненный|1",
                              "Считаются больные, выписанные в выбранный период."}));
        QCOMPARE(texts(report.unreadable),
                 (QStringList{"Строка|Причина|Текст",
                              "11|дата выписки не читается|6. 03.02.2026  Котов К.К. 05.03.71 г/р  И/б № 6 Диагноз: "
                              "Экзема кистей / Находился в отделении с 25.01.26 по 30.02.26",
                              "Записей и строк, не вошедших в подсчёт: 1."}));

        // Only the figures follow the period; the list of what could not be read is the journal's.
        const DepartmentReport february
            = department_report(contents, directory().get(), QDate(2026, 2, 1), QDate(2026, 2, 28));
        // The two stays discharged on 2 February were admitted on 25 January, so the period shows
        // no admissions, yet it still has their bed-days of 1 February: 2 days over 2 discharges
        // is 1,0.
        QCOMPARE(texts(february.by_month),
                 (QStringList{"Месяц|Поступило|Выписано|Койко-дни|Средний койко-день", "февраль 2026|0|2|2|1,0",
                              "Итого|0|2|2|1,0", bed_day_rule()}));
        QCOMPARE(texts(february.unreadable), texts(report.unreadable));
    }

    // The report's print: under the letterhead, the period as the title, each table under its
    // heading, a row a paragraph, the notes in italics.
    void print_sequence()
    {
        const QByteArray journal
            = lines(QStringLiteral("1. 02.02.2026  Орлов О.О. 05.03.71 г/р  И/б № 1 Диагноз: Псориаз обыкновенный\r\n"
                                   "Находился в отделении с 25.01.26 по 2.2.26\r\n"
                                   "2. 03.02.2026  Котов К.К. 05.03.71 г/р  И/б № 2 Диагноз: Экзема\r\n"
                                   "Находился в отделении с 25.01.26 по 30.02.26\r\n"));
        const Folder folder(journal);
        const DepartmentReport report
            = department_report(read(folder), directory().get(), QDate(2026, 2, 1), QDate(2026, 2, 28));
        QTemporaryDir dir;
        // The settings file lies in a fresh temporary folder, so nothing saved by an earlier run
        // can change the recorded calls.
        SettingsStore store(dir.filePath(QStringLiteral("kovir.ini")));
        RecordingWordOutput out;
        print_department_report(out, store, report);
        const QString dash = QStringLiteral(" — ");
        // The recorded calls are compared as one list, so an extra, missing or moved call fails
        // the test. Formatting is part of the rule: bold goes on before a heading and off before
        // its rows, and italic goes off again after the note, or it would run on into the next
        // table.
        QCOMPARE(
            out.calls(),
            (QStringList{"start",
                         "numbered pages",
                         "header «Отчёт отделения 01.02.2026-28.02.2026»",
                         "italic 0",
                         "underline 0",
                         "bold 1",
                         "align 1",
                         "size 12",
                         "text «Отчёт отделения с 01.02.2026 по 28.02.2026»",
                         "paragraph",
                         "paragraph",
                         "align 0",
                         "bold 1",
                         "text «По месяцам»",
                         "paragraph",
                         "bold 0",
                         "text «февраль 2026: поступило 0, выписано 1, койко-дней 1, средний койко-день 1,0»",
                         "paragraph",
                         "text «Итого: поступило 0, выписано 1, койко-дней 1, средний койко-день 1,0»",
                         "paragraph",
                         "italic 1",
                         "text «" + bed_day_rule() + "»",
                         "paragraph",
                         "italic 0",
                         "paragraph",
                         "bold 1",
                         "text «По классам МКБ-10»",
                         "paragraph",
                         "bold 0",
                         "text «XII  БОЛЕЗНИ КОЖИ И ПОДКОЖНОЙ КЛЕТЧАТКИ" + dash + "1»",
                         "paragraph",
                         "text «    L40-L45  ПАПУЛОСКВАМОЗНЫЕ НАРУШЕНИЯ" + dash + "1»",
                         "paragraph",
                         "text «Всего" + dash + "1»",
                         "paragraph",
                         "italic 1",
                         "text «Считаются больные, выписанные в выбранный период.»",
                         "paragraph",
                         "italic 0",
                         "paragraph",
                         "bold 1",
                         "text «Частые шифры»",
                         "paragraph",
                         "bold 0",
                         "text «1. L40.0  Псориаз обыкновенный" + dash + "1»",
                         "paragraph",
                         "italic 1",
                         "text «Считаются больные, выписанные в выбранный период.»",
                         "paragraph",
                         "italic 0",
                         "paragraph",
                         "bold 1",
                         "text «Нечитаемые записи»",
                         "paragraph",
                         "bold 0",
                         "text «строка 3 (дата выписки не читается): 2. 03.02.2026  Котов К.К. 05.03.71 г/р  И/б № 2 "
                         "Диагноз: Экзема / Находился в отделении с 25.01.26 по 30.02.26»",
                         "paragraph",
                         "italic 1",
                         "text «Записей и строк, не вошедших в подсчёт: 1.»",
                         "paragraph",
                         "italic 0",
                         "paragraph",
                         "release"}));
        // The short title is the one in the page header above, with a hyphen between the dates.
        // The heading in the text uses the longer "с … по …" form.
        QCOMPARE(printed_report_title(report), QStringLiteral("Отчёт отделения 01.02.2026-28.02.2026"));
    }

    // 100,000 entries as registration writes them, every 20th with a protocol, every 997th with a
    // date no calendar has; every figure is counted again here, day by day.
    void a_hundred_thousand_entries()
    {
        // The generator also returns its entries as data, each with its dates, its code and
        // whether it can be read. The counts below are made from those and never from the journal
        // text.
        const test::GeneratedJournal generated = test::generate_journal(100000, 20, 997);
        QTemporaryDir dir;
        QVERIFY(test::write_generated(generated, dir.path()));
        std::atomic<bool> cancel = false;
        QList<int> progress;
        // The callback collects each progress value, so the test can check that the reading ends
        // at 1000, the full scale.
        const JournalReading reading = read_department_journal(
            dir.filePath(QStringLiteral("Док/Журнал.txt")), dir.filePath(QStringLiteral("Док/Прот")), directory(),
            test::generated_reading_day(), [&](int per_mille) { progress << per_mille; }, cancel);
        QCOMPARE(reading.outcome, JournalReadOutcome::Done);
        QCOMPARE(progress.last(), 1000);
        const JournalContents& contents = reading.contents;
        // Entries that cannot be read are included in this number, so it equals the number
        // generated.
        QCOMPARE(contents.entries, qint64(100000));
        QCOMPARE(contents.header_blocks, 2);

        // The report covers one year, while the generated stays may begin or end outside it. The
        // counts below apply the same two limits.
        const QDate from(2025, 1, 1), to(2025, 12, 31);
        std::map<int, std::array<qint64, 3>> months; // admitted, discharged, bed-days by yyyymm
        std::map<QString, qint64> codes;
        qint64 unreadable = 0;
        // Gives 202503 for a day in March 2025. The comparison with the report's months builds its
        // key by the same rule.
        auto key = [](const QDate& d) { return d.year() * 100 + d.month(); };
        for (const test::GeneratedEntry& e : generated.entries) {
            // Counted before the period is looked at, because the list of unreadable entries
            // belongs to the whole journal.
            if (!e.readable) {
                ++unreadable;
                continue;
            }
            // Admission and discharge are tested separately: a stay from 25.01 to 02.02 adds an
            // admission to January and a discharge to February. A month met for the first time
            // starts with three zeros.
            if (e.admitted >= from && e.admitted <= to)
                ++months[key(e.admitted)][0];
            // The code is counted with the discharge, as the class and code tables count patients
            // discharged in the period.
            if (e.discharged >= from && e.discharged <= to) {
                ++months[key(e.discharged)][1];
                ++codes[e.code.isEmpty() ? QStringLiteral("без шифра") : e.code];
            }
            // The last day that counts as a bed-day. A stay from 25.01 to 02.02 ends on 01.02, and
            // one that begins and ends on 05.03 keeps that single day instead of getting none.
            const QDate last = e.discharged == e.admitted ? e.admitted : e.discharged.addDays(-1);
            // Walking through the days one by one is slow but needs no arithmetic on month ends,
            // so it can be trusted to disagree with a wrong formula in the report. Days outside
            // the period are passed over, not the whole stay.
            for (QDate d = e.admitted; d <= last; d = d.addDays(1)) {
                if (d >= from && d <= to)
                    ++months[key(d)][2];
            }
        }
        // The counter and the list are separate fields, so both are compared with the number
        // counted here.
        QCOMPARE(contents.unreadable_count, unreadable);
        QCOMPARE(qint64(contents.unreadable.size()), unreadable);

        const DepartmentReport report = department_report(contents, directory().get(), from, to);
        QCOMPARE(report.months.size(), std::size_t(12));
        for (const MonthFigures& m : report.months) {
            // For a month without entries the map creates three zeros, so such a month is expected
            // to be reported as zeros.
            const std::array<qint64, 3>& expected = months[m.year * 100 + m.month];
            QCOMPARE(m.admitted, expected[0]);
            QCOMPARE(m.discharged, expected[1]);
            QCOMPARE(m.bed_days, expected[2]);
        }

        // The ten most frequent codes are all the generator uses (seven); "без шифра" is no code.
        std::map<QString, qint64> listed;
        // The third cell must carry a number besides its text, since it is dereferenced here.
        for (const QList<ReportCell>& row : report.top_codes.rows)
            listed[row.at(0).text] = qint64(*row.at(2).number);
        // A copy, because the count without a code is taken out here but is needed again from
        // codes for the class table.
        std::map<QString, qint64> coded = codes;
        coded.erase(QStringLiteral("без шифра"));
        QCOMPARE(listed, coded);

        // Classes and blocks by what the codes are.
        const std::map<QString, std::pair<QString, QString>> placed = {
            {"B86", {"I", "B85-B89"}},     {"B35.3", {"I", "B35-B49"}},   {"A51.0", {"I", "A50-A64"}},
            {"L40.0", {"XII", "L40-L45"}}, {"L20.9", {"XII", "L20-L30"}}, {"L20.8", {"XII", "L20-L30"}},
            {"L63.9", {"XII", "L60-L75"}},
        };
        std::map<QString, qint64> by_group;
        // Each code is counted twice, for its class and for its block, and the block's key has the
        // four spaces the table shows. at() throws on a code that is not in the list, so a new
        // code in the generator has to be placed above first.
        for (const auto& [code, n] : coded) {
            by_group[placed.at(code).first] += n;
            by_group[QStringLiteral("    ") + placed.at(code).second] += n;
        }
        by_group[QStringLiteral("без шифра")] = codes[QStringLiteral("без шифра")];
        std::map<QString, qint64> class_rows;
        // The total is skipped, as it is no group. The row without a code has an empty first cell
        // and is filed under its title instead, which matches the key set above.
        for (const QList<ReportCell>& row : report.by_class.rows) {
            if (row.at(0).text != QStringLiteral("Всего"))
                class_rows[row.at(0).text.isEmpty() ? row.at(1).text : row.at(0).text] = qint64(*row.at(2).number);
        }
        // Comparing the maps checks names and counts together, so a surplus or a missing row fails
        // too. The order of the rows is not checked here.
        QCOMPARE(class_rows, by_group);
    }
};

// Runs with a QCoreApplication and needs no display, as nothing in these tests opens a window. The
// moc file is included because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestDepartmentReport)
#include "tst_department_report.moc"
