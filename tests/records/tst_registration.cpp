/*
 * Registers patients in a throwaway data folder and compares the journal, the protocol files, the
 * stored counter and the shown message with exact expected bytes and texts. Most tests go through
 * Desk, which opens a main window on a sandbox and triggers the registration by menu or toolbar;
 * others call write_registration directly to shorten the lock wait or bring their own store. A
 * patient has to be entered before each registration, since a successful one clears the name. The
 * failure tests also check what must stay unchanged: counter, journal, protocols and the entered
 * patient.
 */
#include "app/dates.h"
#include "app/main_window.h"
#include "composition_root.h"
#include "records/registration.h"
#include "records/text_file.h"
#include "support/test_support.h"

#include "app/app_context.h"
#include "app/document.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QStringEncoder>
#include <QSysInfo>
#include <QtTest>

#include <limits>

using namespace kovir;
using kovir::test::bytes_of;
using kovir::test::click;
using kovir::test::cp1251;
using kovir::test::message_text_of;
using kovir::test::Sandbox;
using kovir::test::today;
using kovir::test::write_bytes;

namespace {

// Protocol names carry the date with underscores, so 05.03.2024 becomes 05_03_2024.
QString today_in_file_name()
{
    return today().replace('.', '_');
}

// What a new journal starts with: the title with the day it was begun, the ruler line and one
// blank line. The entries follow directly after it.
QString header()
{
    return "Журнал дерматологического отделения c " + today() + "\r\n"
        + "*========----=====----====----====----====----====-----======----====----====-----======*\r\n\r\n";
}

// Puts the flag back to false because a registration sets it to true; that lets one test register
// several patients in turn. The values other than the name are repeated literally in entry(), so
// the two must be changed together.
void enter_patient(CurrentCase& c, const QString& name)
{
    c.patient_name = name;
    c.birth_date = "12.03.1980";
    c.case_number = "457";
    c.diagnosis = "Псориаз вульгарный";
    c.admission_date = "01.02.24";
    c.discharge_date = "15.02.24";
    c.is_registered = false;
}

// The two journal lines expected for a patient filled in by enter_patient() and registered today.
// The number is 64 bits wide because some tests go past the 32-bit range.
QString entry(qint64 n, const QString& name)
{
    return QString::number(n) + ". " + today() + "  " + name
        + " 12.03.1980 г/р  И/б № 457 Диагноз: Псориаз вульгарный\r\nНаходился в отделении с 01.02.24 по 15.02.24\r\n";
}

// A sandbox with a main window on it, and short ways to the files and the counter that a
// registration touches. The member order matters: the window is made from the sandbox, so the
// sandbox must be built first and destroyed last.
struct Desk {
    Sandbox sb;
    std::unique_ptr<MainWindow> w = sb.main_window();

    QString doc_dir() const { return w->context().doc_dir(); }
    QString journal() const { return w->context().journal_path(); }
    QString protocol(const QString& file_name) const { return QDir(w->context().protocol_dir()).filePath(file_name); }
    QStringList protocols() const { return QDir(w->context().protocol_dir()).entryList(QDir::Files, QDir::Name); }
    QString counter() const { return sb.reopen_store()->get_setting("Jurnal", "пациент", "<none>"); }
    // Syncs straight after saving, so that the value is written out before a test goes on to place
    // lock files or register.
    void set_counter(const QString& text) const
    {
        sb.store->save_setting("Jurnal", "пациент", text);
        sb.store->sync();
    }
    // Triggers the registration and returns the message it shows as title, a bar and text, for
    // example "Регистрация|Больной зарегистрирован". Any via other than "menu" goes by the toolbar
    // key.
    QString run(const QString& via) const
    {
        return message_text_of([&] {
            if (via == "menu")
                w->findChild<QAction*>("s1")->trigger();
            else
                w->dispatch_toolbar_key("registr");
        });
    }
};

} // namespace

class TestRegistration : public QObject {
    Q_OBJECT
private slots:
    // Both ways into the registration have to give the same files, counter and message.
    void first_registration_data()
    {
        QTest::addColumn<QString>("via");
        QTest::newRow("menu") << "menu";
        QTest::newRow("toolbar") << "toolbar";
    }
    void first_registration()
    {
        QFETCH(QString, via);
        Desk d;
        enter_patient(d.sb.current, "Иванов Иван Иванович");
        const QString doc = "Больной Иванов Иван Иванович\r\nЖалобы на зуд.";
        d.w->set_document_text(doc);

        QCOMPARE(d.run(via), QString("Регистрация|Больной зарегистрирован"));
        QCOMPARE(bytes_of(d.journal()), cp1251(header() + entry(1, "Иванов Иван Иванович")));
        const QString name = "Иванов Иван Иванович " + today_in_file_name() + ".txt";
        QCOMPARE(d.protocols(), QStringList{name});
        // The protocol is the document's text with one line break added at the end.
        QCOMPARE(bytes_of(d.protocol(name)), cp1251(doc + "\r\n"));
        QCOMPARE(d.counter(), QString("1"));
        // Success clears the name and sets the flag, which is what keeps a second press from
        // registering the same patient again. The document itself stays on the screen.
        QCOMPARE(d.sb.current.patient_name, QString());
        QVERIFY(d.sb.current.is_registered);
        QCOMPARE(d.w->get_document_text(), doc);
        // The lock is held only while registering; a file left here would have to be dealt with by
        // the next registration.
        QVERIFY(!QFile::exists(QDir(d.doc_dir()).filePath("Журнал.lock")));
    }

    // The counter decides the number while the journal exists; text, not a 16-bit integer.
    void counter_continues_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("journal_exists");
        QTest::addColumn<qint64>("number");
        // The numbers are wrapped in qint64 because a plain literal is an int, and Qt Test
        // requires a cell to have exactly the type of its column.
        QTest::newRow("7 gives 8") << "7" << true << qint64(8);
        QTest::newRow("past 32767") << "32767" << true << qint64(32768);
        QTest::newRow("past 32 bits") << "9999999999" << true << qint64(10000000000);
        QTest::newRow("not a number gives way to the journal") << "пять" << true << qint64(8);
        // With the journal gone the stored 7 is ignored, and numbering begins again at 1.
        QTest::newRow("deleted journal restarts") << "7" << false << qint64(1);
    }
    void counter_continues()
    {
        QFETCH(QString, stored);
        QFETCH(bool, journal_exists);
        QFETCH(qint64, number);
        Desk d;
        d.set_counter(stored);
        // The journal ends with entry 7, so the rows with larger counters show that the counter
        // wins when it is ahead, and "пять" shows the journal's 7 giving 8.
        const QByteArray old = cp1251(header() + entry(7, "Старый"));
        if (journal_exists)
            QVERIFY(write_bytes(d.journal(), old));
        enter_patient(d.sb.current, "Петров П.П.");
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        // A missing journal is created with its header first; an existing one is only added to,
        // and its old bytes must stay as they are.
        const QByteArray before = journal_exists ? old : cp1251(header());
        QCOMPARE(bytes_of(d.journal()), before + cp1251(entry(number, "Петров П.П.")));
        QCOMPARE(d.counter(), QString::number(number));
    }

    // Pins how a typed name becomes one part of a file name: which characters are replaced, which
    // are kept and where a long name is cut.
    void file_name_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("part");
        QTest::newRow("initials keep their dots") << "Иванов И.И."
                                                  << "Иванов И.И.";
        // The two leading dots each become an underscore and so does every slash, while dots
        // further in are kept: ".." and "/" give "___", then ".." stays.
        QTest::newRow("climbing out") << "../../etc/passwd"
                                      << "___.._etc_passwd";
        QTest::newRow("dot dot") << ".."
                                 << "__";
        QTest::newRow("backslash") << "a\\b"
                                   << "a_b";
        QTest::newRow("windows refuses") << "Ким <Ли>: \"Сон\" | А? *"
                                         << "Ким _Ли__ _Сон_ _ А_ _";
        // Each control character gives one space and none are merged: the tab gives the space
        // inside the name, and the four characters at the end give four.
        QTest::newRow("control characters become spaces") << "Тан\tЛи\n\r\x1b\x7f"
                                                          << "Тан Ли    ";
        // Half a surrogate pair is no valid character and cannot be encoded in a file name, so it
        // becomes an underscore.
        QTest::newRow("a lone surrogate") << QString("Ли") + QChar(0xD800) << "Ли_";
        // 255 bytes less the date and ".txt" (15), a day's number up to " (99)" (5) and the
        // temporary's ".XXXXXX" (7): 228 bytes for the name.
        QTest::newRow("a long Cyrillic name is cut to fit") << QString(300, QChar(0x416)) << QString(114, QChar(0x416));
        // The limit is in bytes, not characters: a Latin letter takes one byte in UTF-8 and a
        // Cyrillic one two, so 228 bytes hold 228 of the former and 114 of the latter.
        QTest::newRow("a long Latin name is cut to fit") << QString(300, 'a') << QString(228, 'a');
        // Each emoji takes 4 bytes. After the "a", 56 of them make 225 bytes and a 57th would make
        // 229, one over the limit, so the cut falls back to a whole character and leaves 3 bytes
        // unused.
        QTest::newRow("never inside a surrogate pair")
            << "a" + QString::fromUtf8("😀").repeated(80) << "a" + QString::fromUtf8("😀").repeated(56);
        QTest::newRow("spaces and a trailing dot stay") << " Петров. "
                                                        << " Петров. ";
    }
    void file_name()
    {
        QFETCH(QString, patient);
        QFETCH(QString, part);
        // A fixed date keeps the expected names independent of the day the test runs.
        QCOMPARE(protocol_file_name(patient, QDate(2024, 3, 5)), part + " 05_03_2024.txt");
    }

    // The number goes in brackets between the date and the extension, and is left out for 1. The
    // room for up to " (99)" is set aside even when unused, so the name is cut at the same place
    // for numbers 1 to 99.
    void numbered_file_name_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("file");
        QTest::newRow("the first has none") << "Иванов И.И." << 1 << "Иванов И.И. 05_03_2024.txt";
        QTest::newRow("the second") << "Иванов_И" << 2 << "Иванов_И 05_03_2024 (2).txt";
        QTest::newRow("a long name keeps its number")
            << QString(300, 'a') << 99 << QString(228, 'a') + " 05_03_2024 (99).txt";
        // " (100)" is one byte longer than the reserved five, so the name gives up one more byte:
        // 227 instead of 228.
        QTest::newRow("a wider number cuts more")
            << QString(300, 'a') << 100 << QString(227, 'a') + " 05_03_2024 (100).txt";
    }
    void numbered_file_name()
    {
        QFETCH(QString, patient);
        QFETCH(int, number);
        QFETCH(QString, file);
        QCOMPARE(protocol_file_name(patient, QDate(2024, 3, 5), number), file);
        // Measures the encoded bytes as the file system sees them and adds 7 for the temporary's
        // suffix. For the 99 row that is 228 + 11 + 5 + 4 + 7 = 255, exactly the limit.
        QVERIFY(QFile::encodeName(file).size() + 7 <= 255);
    }

    // Another patient whose name gives the same file name on the same day gets a file of his own,
    // numbered in the order of the day's journal; the same patient again replaces his own.
    void namesakes_of_a_day_keep_their_protocols()
    {
        Desk d;
        struct Step {
            QString name;
            QString birth_date;
            QString text;
        };
        // The slash and the colon both turn into an underscore, so all names but the last give the
        // same file name. A patient is told apart by the typed name together with the birth date:
        // step 3 is the patient of step 1, step 6 that of step 2, while step 5 differs from step 4
        // only by the birth date and becomes the fourth.
        const QList<Step> steps = {
            {"Иванов/И", "12.03.1980", "первый"},
            {"Иванов:И", "12.03.1980", "второй"},
            {"Иванов/И", "12.03.1980", "первый снова"},
            {"Иванов_И", "01.01.1990", "третий"},
            {"Иванов_И", "02.02.1992", "тёзка с другой датой рождения"},
            {"Иванов:И", "12.03.1980", "второй снова"},
            {"Петров", "12.03.1980", "другой"},
        };
        for (const Step& step : steps) {
            enter_patient(d.sb.current, step.name);
            d.sb.current.birth_date = step.birth_date;
            d.w->set_document_text(step.text);
            QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        }
        const QString day = " " + today_in_file_name();
        QStringList files = d.protocols();
        files.sort();
        QCOMPARE(files,
                 (QStringList{"Иванов_И" + day + " (2).txt", "Иванов_И" + day + " (3).txt",
                              "Иванов_И" + day + " (4).txt", "Иванов_И" + day + ".txt", "Петров" + day + ".txt"}));
        // The repeated registrations have replaced the text in the file their patient got first,
        // and the other patients' files are untouched.
        QCOMPARE(bytes_of(d.protocol("Иванов_И" + day + ".txt")), cp1251("первый снова\r\n"));
        QCOMPARE(bytes_of(d.protocol("Иванов_И" + day + " (2).txt")), cp1251("второй снова\r\n"));
        QCOMPARE(bytes_of(d.protocol("Иванов_И" + day + " (3).txt")), cp1251("третий\r\n"));
        QCOMPARE(bytes_of(d.protocol("Иванов_И" + day + " (4).txt")), cp1251("тёзка с другой датой рождения\r\n"));
        QCOMPARE(bytes_of(d.protocol("Петров" + day + ".txt")), cp1251("другой\r\n"));
        // Every step counts as an entry, replacements included: seven registrations, but only five
        // files.
        QCOMPARE(d.counter(), QString("7"));
    }

    // The day's entries count from the journal, wherever they were written: an entry of the day
    // from another workstation, after yesterday's, makes the next namesake the second; an entry of
    // another day does not.
    void namesakes_count_from_the_journal()
    {
        Desk d;
        const QString yesterday = short_date(QDate::currentDate().addDays(-1));
        // Only the registration date of entry 1 is moved to yesterday. Its name and that of entry
        // 2 both give the file name of the new patient, so counting every entry would yield (3)
        // and counting only today's yields (2).
        QVERIFY(write_bytes(d.journal(),
                            cp1251(header() + entry(1, "Иванов:И").replace(today(), yesterday) + entry(2, "Иванов*И"))));
        enter_patient(d.sb.current, "Иванов/И");
        d.w->set_document_text("новый");
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        // The protocol folder held no files before, so the (2) can only come from the journal and
        // not from a look at the folder.
        QCOMPARE(d.protocols(), QStringList{"Иванов_И " + today_in_file_name() + " (2).txt"});
    }

    // Whatever the name, the protocol lands in "Прот" and the journal keeps the name as typed.
    void name_never_leaves_protocol_folder()
    {
        Desk d;
        const QString typed = "../../Сидоров/../С.С.";
        enter_patient(d.sb.current, typed);
        d.w->set_document_text("Текст");
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        const QString file = "___.._Сидоров_.._С.С. " + today_in_file_name() + ".txt";
        QCOMPARE(d.protocols(), QStringList{file});
        QCOMPARE(bytes_of(d.protocol(file)), cp1251("Текст\r\n"));
        QCOMPARE(bytes_of(d.journal()), cp1251(header() + entry(1, typed)));
        // Lists the whole data folder, hidden entries included, so a protocol written elsewhere, a
        // forgotten temporary or a lock left behind would show up as an extra path.
        QStringList everything;
        QDirIterator it(d.sb.data_folder(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            everything << QDir(d.sb.data_folder()).relativeFilePath(it.next());
        everything.sort();
        QCOMPARE(everything, (QStringList{"kovir.ini", "Док", "Док/Журнал.txt", "Док/Прот", "Док/Прот/" + file}));
    }

    // Registering the same patient again the same day gives a second journal entry and a second
    // number, but the one protocol file now holds the later text.
    void same_name_twice_one_day()
    {
        Desk d;
        enter_patient(d.sb.current, "Иванов И.И.");
        d.w->set_document_text("Первый");
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        enter_patient(d.sb.current, "Иванов И.И.");
        d.w->set_document_text("Второй");
        QCOMPARE(d.run("toolbar"), QString("Регистрация|Больной зарегистрирован"));
        const QString file = "Иванов И.И. " + today_in_file_name() + ".txt";
        QCOMPARE(d.protocols(), QStringList{file});
        QCOMPARE(bytes_of(d.protocol(file)), cp1251("Второй\r\n"));
        QCOMPARE(bytes_of(d.journal()), cp1251(header() + entry(1, "Иванов И.И.") + entry(2, "Иванов И.И.")));
        QCOMPARE(d.counter(), QString("2"));
    }

    void register_twice_in_a_row()
    {
        Desk d;
        // With no patient entered the registration stops before it touches the disk, so not even
        // an empty journal with a header appears.
        QCOMPARE(d.run("menu"), QString("Регистрация|Введите данные больного"));
        QVERIFY(!QFile::exists(d.journal()));
        enter_patient(d.sb.current, "Иванов И.И.");
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        const QByteArray after_first = bytes_of(d.journal());
        // The first success has cleared the patient, so this press meets the same refusal as an
        // empty form and leaves the journal, the protocols and the counter alone.
        QCOMPARE(d.run("menu"), QString("Регистрация|Введите данные больного"));
        QCOMPARE(bytes_of(d.journal()), after_first);
        QCOMPARE(d.protocols().size(), 1);
        QCOMPARE(d.counter(), QString("1"));
    }

    // A failed write says so by the file's name, counts nothing and leaves the patient entered,
    // by the menu and the toolbar alike; put right, the next try goes on with the right number.
    void failed_write_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("journal is a folder") << "journal is a folder";
        QTest::newRow("disk full") << "disk full";
        QTest::newRow("no protocol folder") << "no protocol folder";
        QTest::newRow("no Док folder") << "no Док folder";
    }
    void failed_write()
    {
        QFETCH(QString, fault);
        Desk d;
        // Counter and journal agree on 7, so the next number is 8 wherever the journal survives
        // the fault.
        d.set_counter("7");
        const QByteArray old = cp1251(header() + entry(7, "Старый"));
        QVERIFY(write_bytes(d.journal(), old));
        const QString journal = QDir::toNativeSeparators(d.journal());
        const QString protocol_name = "Иванов И.И. " + today_in_file_name() + ".txt";
        const QString protocol = QDir::toNativeSeparators(d.protocol(protocol_name));
        const QString journal_error = "Регистрация|Не удалось записать в журнал " + journal
            + ". Проверьте, что файл доступен для записи и что на диске есть место.\nБольной не зарегистрирован.";
        QString expected;
        QByteArray journal_after_repair = old;
        qint64 number_after_repair = 8;
        if (fault == "journal is a folder") {
            // A folder under the journal's name cannot be opened for writing as a file.
            QVERIFY(QFile::remove(d.journal()));
            QVERIFY(QDir(d.doc_dir()).mkdir("Журнал.txt"));
            expected = journal_error;
        } else if (fault == "disk full") {
            QVERIFY(QFile::remove(d.journal()));
            // On Linux every write to /dev/full fails as if no space were left, so the link gives
            // a full disk without filling one. This case has a message of its own, which asks for
            // space to be freed.
            QVERIFY(QFile::link("/dev/full", d.journal()));
            expected = "Регистрация|Не удалось записать в журнал " + journal
                + ": на диске нет свободного места. Освободите место на диске и повторите.\nБольной не зарегистрирован.";
        } else if (fault == "no protocol folder") {
            QVERIFY(QDir(d.w->context().protocol_dir()).removeRecursively());
            expected = "Регистрация|Не удалось записать файл протокола " + protocol
                + ". Проверьте, что папка существует и доступна для записи и что на диске есть место.\nБольной не зарегистрирован.";
        } else {
            // With the whole folder gone the failure already shows when the journal is opened, and
            // the message names the missing folder as well.
            QVERIFY(QDir(d.doc_dir()).removeRecursively());
            expected = "Регистрация|Не удалось открыть журнал " + journal + ": папка "
                + QDir::toNativeSeparators(d.doc_dir())
                + " отсутствует или недоступна для записи.\nБольной не зарегистрирован.";
        }
        // Only the fault with the missing protocol folder leaves a regular journal file whose
        // bytes can be compared after the failure. In the others the name is now a folder, a link
        // to a device or nothing.
        const bool journal_was_file = QFileInfo(d.journal()).isFile() && !QFileInfo(d.journal()).isSymLink();

        enter_patient(d.sb.current, "Иванов И.И.");
        d.w->set_document_text("Текст");
        // Two failures in a row: the second attempt gives the same message only because the first
        // left the patient entered and unregistered.
        for (const QString via : {"menu", "toolbar"}) {
            QCOMPARE(d.run(via), expected);
            QCOMPARE(d.sb.current.patient_name, QString("Иванов И.И."));
            QVERIFY(!d.sb.current.is_registered);
            QCOMPARE(d.counter(), QString("7"));
            if (journal_was_file)
                QCOMPARE(bytes_of(d.journal()), old);
        }

        // Put right.
        if (fault == "journal is a folder") {
            // rmdir removes only an empty folder, so this also shows that the failed attempts
            // wrote nothing into it. There is no journal now, so the next one starts with a header
            // and number 1 in spite of the stored 7.
            QVERIFY(QDir(d.doc_dir()).rmdir("Журнал.txt"));
            journal_after_repair = cp1251(header());
            number_after_repair = 1;
        } else if (fault == "disk full") {
            QVERIFY(QFile::remove(d.journal()));
            // The old journal is back, so the expected number stays 8, one after its last entry.
            QVERIFY(write_bytes(d.journal(), old));
        } else if (fault == "no protocol folder") {
            QVERIFY(QDir(d.doc_dir()).mkdir("Прот"));
        } else {
            QVERIFY(QDir(d.sb.data_folder()).mkpath("Док/Прот"));
            journal_after_repair = cp1251(header());
            number_after_repair = 1;
        }
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        QCOMPARE(bytes_of(d.journal()), journal_after_repair + cp1251(entry(number_after_repair, "Иванов И.И.")));
        QCOMPARE(d.counter(), QString::number(number_after_repair));
        // One file only: the failed attempts did not leave protocols of their own next to it.
        QCOMPARE(d.protocols(), QStringList{protocol_name});
    }

    // A registration must be refused before the journal is written when its number cannot be
    // stored. Here a plain file stands where the settings folder would have to be, so the ini file
    // cannot be created.
    void store_cannot_be_written()
    {
        Sandbox sb;
        const QString blocker = QDir(sb.data_folder()).filePath("blocker");
        QVERIFY(write_bytes(blocker, "not a folder"));
        SettingsStore store(QDir(blocker).filePath("kovir.ini"));
        // The window works on this store instead of the sandbox's own. The store is declared first
        // and therefore outlives the window.
        auto w = create_main_window(store, sb.current, sb.state, sb.data_folder());
        enter_patient(sb.current, "Иванов И.И.");
        const QString text = message_text_of([&] { w->findChild<QAction*>("s1")->trigger(); });
        QCOMPARE(text, "Регистрация|" + store_write_error_text(store) + "\nБольной не зарегистрирован.");
        QVERIFY(!QFile::exists(w->context().journal_path()));
        QCOMPARE(sb.current.patient_name, QString("Иванов И.И."));
        QVERIFY(!sb.current.is_registered);

        // Put right, the next attempt of the same run registers.
        QVERIFY(QFile::remove(blocker));
        // The file has made way for a folder of the same name, and the store object that failed
        // before must now be able to write; no restart is needed.
        QVERIFY(QDir().mkpath(blocker));
        QCOMPARE(message_text_of([&] { w->findChild<QAction*>("s1")->trigger(); }),
                 QString("Регистрация|Больной зарегистрирован"));
        // A second store opened on the same path finds the 1, so the counter did reach the file.
        QCOMPARE(SettingsStore(QDir(blocker).filePath("kovir.ini")).get_setting("Jurnal", "пациент"), QString("1"));
        QVERIFY(sb.current.is_registered);
    }

    void journal_held_by_another_copy()
    {
        Desk d;
        // Holds the journal's lock the way a second running copy would. A QLockFile refuses
        // another lock object even within one process, so no second program is needed.
        QLockFile other(journal_lock_path(d.w->context()));
        QVERIFY(other.tryLock(0));
        enter_patient(d.sb.current, "Иванов И.И.");
        RegistrationOptions options;
        // Keeps the test short: the registration gives up after 300 ms. The options can only be
        // passed by calling write_registration directly, not through the window.
        options.lock_wait_ms = 300;
        const RegistrationResult result = write_registration(d.w->context(), options);
        QVERIFY(!result.ok);
        // The holder is on this machine, so the message speaks of another copy of the program; a
        // holder elsewhere is named by its workstation, as a later test shows.
        QCOMPARE(result.error,
                 "Журнал занят: другая копия программы регистрирует больного (файл блокировки "
                     + QDir::toNativeSeparators(journal_lock_path(d.w->context()))
                     + "). Повторите регистрацию немного позже.\nБольной не зарегистрирован.");
        QVERIFY(!QFile::exists(d.journal()));
        QCOMPARE(d.protocols(), QStringList());
        other.unlock();
        // The refused attempt kept the patient entered, so the same context registers as soon as
        // the lock is free.
        QVERIFY(write_registration(d.w->context(), options).ok);
    }

    // A copy that died holding the lock does not block the journal for good.
    void stale_lock_is_taken_over()
    {
        Desk d;
        QFile left(journal_lock_path(d.w->context()));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("left behind\n");
        // The text has to reach the file before its time is set back, because a later write would
        // make the file look fresh again.
        QVERIFY(left.flush());
        // An hour old, and its content names no process, so its age is what marks the lock as
        // abandoned.
        QVERIFY(left.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        left.close();
        enter_patient(d.sb.current, "Иванов И.И.");
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        QCOMPARE(bytes_of(d.journal()), cp1251(header() + entry(1, "Иванов И.И.")));
        QVERIFY(!QFile::exists(journal_lock_path(d.w->context())));
    }
    // One more than the larger of a valid stored counter and the journal's last entry; never a wrap.
    void counter_never_goes_back_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>": no counter at all
        QTest::addColumn<qint64>("number"); // 0: refused
        // There is no number after the largest qint64, so the registration is refused rather than
        // wrapping to a negative one. A 0 in the number column selects that branch of the test.
        QTest::newRow("largest number") << "9223372036854775807" << qint64(0);
        QTest::newRow("negative") << "-5" << qint64(42);
        QTest::newRow("not a number") << "abc" << qint64(42);
        QTest::newRow("missing") << "<none>" << qint64(42);
        QTest::newRow("behind the journal") << "12" << qint64(42);
        QTest::newRow("ahead of the journal") << "50" << qint64(51);
    }
    void counter_never_goes_back()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, number);
        Desk d;
        if (stored != "<none>")
            d.set_counter(stored);
        // The journal ends at 41. A stored 12 therefore gives 42, since the journal is ahead, and
        // a stored 50 gives 51; a negative or unreadable counter is left out of the comparison.
        const QByteArray old = cp1251(header() + entry(40, "Сороковой") + entry(41, "Сорок первый"));
        QVERIFY(write_bytes(d.journal(), old));
        enter_patient(d.sb.current, "Петров П.П.");
        if (number == 0) {
            QCOMPARE(d.run("menu"),
                     "Регистрация|Номер записи журнала " + QDir::toNativeSeparators(d.journal())
                         + " достиг наибольшего возможного значения (9223372036854775807). Переименуйте или перенесите "
                           "журнал: новый журнал начнётся с номера 1.\nБольной не зарегистрирован.");
            // The refusal leaves everything as it was: the journal's bytes, the stored counter,
            // the empty protocol folder and the entered patient.
            QCOMPARE(bytes_of(d.journal()), old);
            QCOMPARE(d.counter(), stored);
            QCOMPARE(d.protocols(), QStringList());
            QCOMPARE(d.sb.current.patient_name, QString("Петров П.П."));
            return;
        }
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        QCOMPARE(bytes_of(d.journal()), old + cp1251(entry(number, "Петров П.П.")));
        QCOMPARE(d.counter(), QString::number(number));
    }

    // The tail is the end of the journal as read from the file. whole_file tells whether it
    // reaches back to the beginning; if not, its first line may be the rest of a longer one.
    void last_entry_of_a_tail_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("whole_file");
        QTest::addColumn<qint64>("last"); // -1: none
        QTest::newRow("header only") << QByteArray("\r\n\r\nJ c 01.01.2024\r\n====\r\n\r\n") << true << qint64(-1);
        QTest::newRow("entries") << QByteArray("7. 01.01.2024  A\r\nB 7\r\n8. 02.01.2024  C\r\nB 8\r\n") << true
                                 << qint64(8);
        // The result is the largest number found, not the one standing last: 9 comes before 3 and
        // still wins, so that no number is given out twice.
        QTest::newRow("the highest of the tail") << QByteArray("9. x\r\n3. y\r\n") << true << qint64(9);
        // The 99 could be the end of any cut line, so the first line is skipped and 5 is the
        // result.
        QTest::newRow("a cut first line is no entry") << QByteArray("99. x\r\n5. y\r\n") << false << qint64(5);
        QTest::newRow("a number without its dot and space") << QByteArray("12.x\r\n12\r\n") << true << qint64(-1);
        // A number beyond 9223372036854775807 is held at that limit instead of being passed over
        // as if the line were no entry.
        QTest::newRow("too large to hold")
            << QByteArray("99999999999999999999. x\r\n") << true << std::numeric_limits<qint64>::max();
    }
    void last_entry_of_a_tail()
    {
        QFETCH(QByteArray, tail);
        QFETCH(bool, whole_file);
        QFETCH(qint64, last);
        // The function returns an empty optional when the tail has no entry; -1 stands for that in
        // the table.
        QCOMPARE(last_entry_number(tail, whole_file).value_or(-1), last);
    }

    // A name pasted with a line break (or any field with a control character) cannot forge an
    // entry; the document keeps its own line breaks.
    void journal_keeps_one_line_per_entry()
    {
        Desk d;
        CurrentCase& c = d.sb.current;
        enter_patient(c, "Иванов И.И.\r\n999. 01.01.2000  Поддельный П.П.");
        // The zero character is added as a QChar because a string literal would end at it.
        c.case_number = QString("4\t5") + QChar(0) + "6";
        // Four kinds of intruder in one field: the escape, U+007F and U+0085 are control
        // characters and each becomes a space, while the lone surrogate half becomes "?". The
        // printable "[31m" stays, which gives "Псориаз [31m  ?!".
        c.diagnosis = QString("Псориаз\x1b[31m\x7f") + QChar(0x85) + QChar(0xDC00) + "!";
        c.birth_date = "12.03.1980\n";
        c.admission_date = "01.02.24\r";
        const QString doc = "Первая строка\r\nВторая строка";
        d.w->set_document_text(doc);
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        // The pasted "\r\n" turns into two spaces, so the false "999." stays in the middle of the
        // first entry's line, where it is not read as an entry number. The breaks after the two
        // dates become spaces in the same way, hence the double spaces there.
        QCOMPARE(bytes_of(d.journal()),
                 cp1251(header() + "1. " + today()
                        + "  Иванов И.И.  999. 01.01.2000  Поддельный П.П. 12.03.1980  г/р  "
                          "И/б № 4 5 6 Диагноз: Псориаз [31m  ?!\r\nНаходился в отделении с 01.02.24  по 15.02.24\r\n"));
        const QString file = "Иванов И.И.  999. 01.01.2000  Поддельный П.П. " + today_in_file_name() + ".txt";
        QCOMPARE(d.protocols(), QStringList{file});
        QCOMPARE(bytes_of(d.protocol(file)), cp1251(doc + "\r\n"));
    }

    // The file name is cut to fit with room for the temporary it is written to first, so the
    // same long name registers again the same day; the journal keeps the whole name.
    void long_name_registers()
    {
        Desk d;
        QString name;
        // The counting part makes the pieces differ, so a name cut at the wrong place would not
        // match by chance. It is then trimmed to exactly 300 characters, far more than a file name
        // can hold.
        for (int i = 0; name.size() < 300; ++i)
            name += QString("Константинопольский-%1 ").arg(i);
        name.truncate(300);
        for (const QString text : {"Текст", "Текст снова"}) {
            enter_patient(d.sb.current, name);
            d.w->set_document_text(text);
            QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        }
        QCOMPARE(bytes_of(d.journal()), cp1251(header() + entry(1, name) + entry(2, name)));
        QCOMPARE(d.protocols().size(), 1);
        const QString file = d.protocols().first();
        QCOMPARE(file, protocol_file_name(name, QDate::currentDate()));
        QVERIFY(file.endsWith(" " + today_in_file_name() + ".txt"));
        // Dropping the 15 characters of " dd_mm_yyyy.txt" leaves the cut name, which must be an
        // unchanged beginning of the typed one.
        QVERIFY(name.startsWith(file.chopped(15)));
        QVERIFY(QFile::encodeName(file).size() + 7 <= 255);
        // The lower bound catches a cut that is too generous: the name has to use most of the room
        // it is given, not merely fit.
        QVERIFY(QFile::encodeName(file).size() > 230);
        QCOMPARE(bytes_of(d.protocol(file)), cp1251("Текст снова\r\n"));
    }

    // An entry longer than the first read of the journal's end still gives the last number: a
    // workstation whose own counter lags never takes it again.
    void last_entry_longer_than_the_first_read()
    {
        Desk d;
        // The stored 1 is behind the journal's 2. If entry 2 were missed, the new patient would
        // get 2 a second time instead of 3.
        d.set_counter("1");
        CurrentCase long_one;
        enter_patient(long_one, "Длинный");
        // In Windows-1251 this letter takes one byte, so the diagnosis alone is 204800 bytes long
        // and pushes the "2. " that begins the entry far away from the journal's end.
        long_one.diagnosis = QString(200 * 1024, QChar(u'ж'));
        QStringList lines = journal_header(QDate::currentDate(), false);
        lines += journal_entry(1, QDate::currentDate(), CurrentCase{});
        lines += journal_entry(2, QDate::currentDate(), long_one);
        const QByteArray old = encode_lines(lines);
        // Checks the test's own premise: should the first read ever be made larger, this fails
        // instead of letting the test pass without trying anything.
        QVERIFY(old.size() > 2 * kJournalTailBytes);
        QVERIFY(write_bytes(d.journal(), old));
        enter_patient(d.sb.current, "Петров П.П.");
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        QCOMPARE(bytes_of(d.journal()), old + cp1251(entry(3, "Петров П.П.")));
        QCOMPARE(d.counter(), QString("3"));
    }

    // A character outside Windows-1251 becomes "?" in the protocol, a lone half of a surrogate pair too.
    void protocol_marks_what_the_code_page_lacks()
    {
        Sandbox sb;
        QVERIFY(QDir(sb.data_folder()).mkpath("Док/Прот"));
        TextDocument document;
        // The blanks keep the halves from joining into a pair: a high half, a whole emoji, a low
        // half, and another high half after "ё" with no character following it.
        document.set_document_text(QString("Ω ") + QChar(0xD83D) + " " + QString::fromUtf8("😀") + " " + QChar(0xDE00)
                                   + " ё" + QChar(0xD83D));
        AppContext context{*sb.store, sb.current, document, sb.data_folder()};
        enter_patient(sb.current, "Иванов И.И.");
        const RegistrationResult result = write_registration(context);
        QVERIFY2(result.ok, qPrintable(result.error));
        // One mark for each character the code page lacks: the omega, the lone halves and the
        // whole emoji give one "?" apiece, while "ё" is in the code page and stays.
        QCOMPARE(bytes_of(QDir(context.protocol_dir()).filePath("Иванов И.И. " + today_in_file_name() + ".txt")),
                 cp1251("? ? ? ? ё?\r\n"));
    }

    // A refused registration leaves "Прот" as it was: no new protocol, an earlier one of the same
    // name with its old text.
    void refused_registration_leaves_protocols_as_they_were_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("earlier");
        // Each fault runs twice, once with an empty protocol folder and once with an earlier
        // protocol that the refused registration would have replaced.
        for (const char* fault : {"store cannot be written", "journal is a folder", "disk full", "largest number"}) {
            QTest::newRow(qPrintable(QString("%1, new protocol").arg(fault))) << QString(fault) << false;
            QTest::newRow(qPrintable(QString("%1, replacing one").arg(fault))) << QString(fault) << true;
        }
    }
    void refused_registration_leaves_protocols_as_they_were()
    {
        QFETCH(QString, fault);
        QFETCH(bool, earlier);
        Sandbox sb;
        QVERIFY(QDir(sb.data_folder()).mkpath("Док/Прот"));
        std::unique_ptr<SettingsStore> store;
        if (fault == "store cannot be written") {
            QVERIFY(write_bytes(QDir(sb.data_folder()).filePath("blocker"), "not a folder"));
            // The ini path leads through a plain file, so this store cannot be written. The file
            // lies outside the protocol folder and does not disturb the listing below.
            store = std::make_unique<SettingsStore>(QDir(sb.data_folder()).filePath("blocker/kovir.ini"));
        } else {
            store = std::make_unique<SettingsStore>(sb.ini_path());
            // For the largest number the store itself works and the refusal comes from the
            // counter. In the other cases 7 is an ordinary value, so that only the fault under
            // test can stop the registration.
            store->save_setting("Jurnal", "пациент", fault == "largest number" ? "9223372036854775807" : "7");
            QVERIFY(store->sync());
        }
        TextDocument document;
        document.set_document_text("Новый");
        AppContext context{*store, sb.current, document, sb.data_folder()};
        const QString journal = context.journal_path();
        if (fault == "journal is a folder")
            QVERIFY(QDir().mkdir(journal));
        else if (fault == "disk full")
            QVERIFY(QFile::link("/dev/full", journal));
        else
            QVERIFY(write_bytes(journal, cp1251(header() + entry(7, "Старый"))));
        enter_patient(sb.current, "Иванов И.И.");
        // The journal has no entry of today under this name, so the registration would use the
        // plain, unnumbered name; the earlier file is put exactly there.
        const QString protocol
            = QDir(context.protocol_dir()).filePath(protocol_file_name("Иванов И.И.", QDate::currentDate()));
        if (earlier)
            QVERIFY(write_bytes(protocol, cp1251("Прежний\r\n")));

        const RegistrationResult result = write_registration(context);
        QVERIFY(!result.ok);
        // Hidden and system entries are listed too, so that a temporary file left behind by the
        // refused attempt would be noticed.
        const QStringList left = QDir(context.protocol_dir())
                                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(left, earlier ? QStringList{QFileInfo(protocol).fileName()} : QStringList());
        if (earlier)
            QCOMPARE(bytes_of(protocol), cp1251("Прежний\r\n"));
    }

    // An empty lock file that a killed run left, or one naming a process gone, is taken over at once,
    // however young: a live copy writes its name into the file the moment it makes it.
    void stale_lock_of_a_killed_run_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("age_s");
        // Laid out as QLockFile writes it: process number, program name, host name, one to a line.
        // The host must be this machine's, since only then can it be checked here whether the
        // process still runs.
        const QByteArray dead = "2147483646\nkovir\n" + QSysInfo::machineHostName().toUtf8() + "\n";
        QTest::newRow("empty journal lock") << "Док/Журнал.lock" << QByteArray() << 3;
        QTest::newRow("journal lock of a process gone") << "Док/Журнал.lock" << dead << 3;
        QTest::newRow("young empty journal lock") << "Док/Журнал.lock" << QByteArray() << 0;
        // These locks belong to the settings file and not to the journal, so the registration
        // meets them when it stores the counter.
        QTest::newRow("empty store lock") << "kovir.ini.lock" << QByteArray() << 3;
        QTest::newRow("young empty store lock") << "kovir.ini.lock" << QByteArray() << 0;
        QTest::newRow("store lock of a process gone") << "kovir.ini.lock" << dead << 3;
        QTest::newRow("young store lock of a process gone") << "kovir.ini.lock" << dead << 0;
    }
    void stale_lock_of_a_killed_run()
    {
        QFETCH(QString, lock);
        QFETCH(QByteArray, content);
        QFETCH(int, age_s);
        Desk d;
        // Has to come before the lock file is placed, since saving the counter would itself run
        // into a lock on the store.
        d.set_counter("7");
        const QString path = QDir(d.sb.data_folder()).filePath(lock);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), content.size());
            // Dates the file age_s seconds back. The rows with 0 show that the takeover does not
            // depend on the lock having aged.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-age_s), QFileDevice::FileModificationTime));
        }
        enter_patient(d.sb.current, "Иванов И.И.");
        // The journal lock is given half a second; QSettings would wait for its own for half a minute,
        // and the margin over a second is for the three flushes to the disk on a busy machine.
        RegistrationOptions options;
        options.lock_wait_ms = 500;
        QElapsedTimer timer;
        timer.start();
        const RegistrationResult result = write_registration(d.w->context(), options);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(bytes_of(d.journal()), cp1251(header() + entry(1, "Иванов И.И.")));
        // No journal exists in this test, so numbering restarts and the 1 replaces the stored 7.
        // That also proves that the store was written in spite of its lock.
        QCOMPARE(d.counter(), QString("1"));
        // The abandoned lock file is gone afterwards, whichever of the two it was.
        QVERIFY(!QFile::exists(path));
    }

    // A copy on another workstation that crashed holding the journal: the doctor learns whose lock
    // it is, since when, and when it frees itself.
    void journal_held_by_another_workstation()
    {
        Desk d;
        const QString path = journal_lock_path(d.w->context());
        const QDateTime now = QDateTime::currentDateTime();
        // The message gives times to the second, so the milliseconds are taken off; otherwise the
        // expected text could differ from the file's time by rounding.
        const QDateTime since = now.addSecs(-2).addMSecs(-now.time().msec()); // whole seconds, as said
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The last line names another host, and a process there cannot be checked from here.
            // So the lock counts as live until it is old enough, unlike the lock of a process gone
            // on this machine.
            QVERIFY(f.write("4242\nkoviron\nпалата-7\n") > 0);
            QVERIFY(f.flush());
            QVERIFY(f.setFileTime(since, QFileDevice::FileModificationTime));
        }
        enter_patient(d.sb.current, "Иванов И.И.");
        RegistrationOptions options;
        // The lock is about 2 seconds old and frees itself at 30, so a wait of 100 ms ends well
        // before that and the refusal is certain.
        options.lock_wait_ms = 100;
        const RegistrationResult result = write_registration(d.w->context(), options);
        QVERIFY(!result.ok);
        const QString format = "dd.MM.yyyy hh:mm:ss";
        QCOMPARE(result.error,
                 "Журнал занят рабочим местом палата-7 с " + since.toString(format) + " (файл блокировки "
                     + QDir::toNativeSeparators(path)
                     + "). Если программа там завершилась сбоем, журнал освободится сам в "
                     + since.addSecs(30).toString(format) + ". Повторите регистрацию немного позже."
                     + "\nБольной не зарегистрирован.");
        QVERIFY(!QFile::exists(d.journal()));
    }
};

// Unlike the recipe tests, these open real windows and message boxes, so a full application object
// is needed.
QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
