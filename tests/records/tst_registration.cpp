#include "app/dates.h"
#include "app/main_window.h"
#include "composition_root.h"
#include "records/registration.h"
#include "support/test_support.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QStringEncoder>
#include <QtTest>

using namespace kovir;
using kovir::test::Sandbox;
using kovir::test::click;
using kovir::test::today;
using kovir::test::cp1251;
using kovir::test::bytes_of;
using kovir::test::write_bytes;
using kovir::test::message_text_of;

namespace {

QString today_in_file_name() { return today().replace('.', '_'); }

QString header()
{
    return "Журнал дерматологического отделения c " + today() + "\r\n" + "*========----=====----====----====----====----====-----======----====----====-----======*\r\n\r\n";
}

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

QString entry(qint64 n, const QString& name)
{
    return QString::number(n) + ". " + today() + "  " + name
        + " 12.03.1980 г/р  И/б № 457 Диагноз: Псориаз вульгарный\r\nНаходился в отделении с 01.02.24 по 15.02.24\r\n";
}

struct Desk {
    Sandbox sb;
    std::unique_ptr<MainWindow> w = sb.main_window();

    QString doc_dir() const { return w->context().doc_dir(); }
    QString journal() const { return w->context().journal_path(); }
    QString protocol(const QString& file_name) const { return QDir(w->context().protocol_dir()).filePath(file_name); }
    QStringList protocols() const { return QDir(w->context().protocol_dir()).entryList(QDir::Files, QDir::Name); }
    QString counter() const { return sb.reopen_store()->get_setting("Jurnal", "пациент", "<none>"); }
    void set_counter(const QString& text) const
    {
        sb.store->save_setting("Jurnal", "пациент", text);
        sb.store->sync();
    }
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
        QCOMPARE(bytes_of(d.protocol(name)), cp1251(doc + "\r\n"));
        QCOMPARE(d.counter(), QString("1"));
        QCOMPARE(d.sb.current.patient_name, QString());
        QVERIFY(d.sb.current.is_registered);
        QCOMPARE(d.w->get_document_text(), doc);
        QVERIFY(!QFile::exists(QDir(d.doc_dir()).filePath("Журнал.lock")));
    }

    // The counter decides the number while the journal exists; text, not a 16-bit integer.
    void counter_continues_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("journal_exists");
        QTest::addColumn<qint64>("number");
        QTest::newRow("7 gives 8") << "7" << true << qint64(8);
        QTest::newRow("past 32767") << "32767" << true << qint64(32768);
        QTest::newRow("past 32 bits") << "9999999999" << true << qint64(10000000000);
        QTest::newRow("not a number counts as 0") << "пять" << true << qint64(1);
        QTest::newRow("deleted journal restarts") << "7" << false << qint64(1);
    }
    void counter_continues()
    {
        QFETCH(QString, stored);
        QFETCH(bool, journal_exists);
        QFETCH(qint64, number);
        Desk d;
        d.set_counter(stored);
        const QByteArray old = cp1251(header() + entry(7, "Старый"));
        if (journal_exists)
            QVERIFY(write_bytes(d.journal(), old));
        enter_patient(d.sb.current, "Петров П.П.");
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        const QByteArray before = journal_exists ? old : cp1251(header());
        QCOMPARE(bytes_of(d.journal()), before + cp1251(entry(number, "Петров П.П.")));
        QCOMPARE(d.counter(), QString::number(number));
    }

    void file_name_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("part");
        QTest::newRow("initials keep their dots") << "Иванов И.И." << "Иванов И.И.";
        QTest::newRow("climbing out") << "../../etc/passwd" << "___.._etc_passwd";
        QTest::newRow("dot dot") << ".." << "__";
        QTest::newRow("backslash") << "a\\b" << "a_b";
        QTest::newRow("windows refuses") << "Ким <Ли>: \"Сон\" | А? *" << "Ким _Ли__ _Сон_ _ А_ _";
        QTest::newRow("control characters") << "Тан\tЛи\n" << "Тан_Ли_";
        QTest::newRow("spaces and a trailing dot stay") << " Петров. " << " Петров. ";
    }
    void file_name()
    {
        QFETCH(QString, patient);
        QFETCH(QString, part);
        QCOMPARE(protocol_file_name(patient, QDate(2024, 3, 5)), part + " 05_03_2024.txt");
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
        QStringList everything;
        QDirIterator it(d.sb.program_dir(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            everything << QDir(d.sb.program_dir()).relativeFilePath(it.next());
        everything.sort();
        QCOMPARE(everything, (QStringList{"kovir.ini", "Док", "Док/Журнал.txt", "Док/Прот", "Док/Прот/" + file}));
    }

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
        QCOMPARE(d.run("menu"), QString("Регистрация|Введите данные больного"));
        QVERIFY(!QFile::exists(d.journal()));
        enter_patient(d.sb.current, "Иванов И.И.");
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        const QByteArray after_first = bytes_of(d.journal());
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
            QVERIFY(QFile::remove(d.journal()));
            QVERIFY(QDir(d.doc_dir()).mkdir("Журнал.txt"));
            expected = journal_error;
        } else if (fault == "disk full") {
            QVERIFY(QFile::remove(d.journal()));
            QVERIFY(QFile::link("/dev/full", d.journal()));
            expected = journal_error;
        } else if (fault == "no protocol folder") {
            QVERIFY(QDir(d.w->context().protocol_dir()).removeRecursively());
            expected = "Регистрация|Не удалось записать файл протокола " + protocol
                + ". Проверьте, что папка существует и доступна для записи и что на диске есть место.\nБольной не зарегистрирован.";
        } else {
            QVERIFY(QDir(d.doc_dir()).removeRecursively());
            expected = "Регистрация|Не удалось открыть журнал " + journal + ": папка "
                + QDir::toNativeSeparators(d.doc_dir()) + " отсутствует или недоступна для записи.\nБольной не зарегистрирован.";
        }
        const bool journal_was_file = QFileInfo(d.journal()).isFile() && !QFileInfo(d.journal()).isSymLink();

        enter_patient(d.sb.current, "Иванов И.И.");
        d.w->set_document_text("Текст");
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
            QVERIFY(QDir(d.doc_dir()).rmdir("Журнал.txt"));
            journal_after_repair = cp1251(header());
            number_after_repair = 1;
        } else if (fault == "disk full") {
            QVERIFY(QFile::remove(d.journal()));
            QVERIFY(write_bytes(d.journal(), old));
        } else if (fault == "no protocol folder") {
            QVERIFY(QDir(d.doc_dir()).mkdir("Прот"));
        } else {
            QVERIFY(QDir(d.sb.program_dir()).mkpath("Док/Прот"));
            journal_after_repair = cp1251(header());
            number_after_repair = 1;
        }
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        QCOMPARE(bytes_of(d.journal()), journal_after_repair + cp1251(entry(number_after_repair, "Иванов И.И.")));
        QCOMPARE(d.counter(), QString::number(number_after_repair));
        QCOMPARE(d.protocols(), QStringList{protocol_name});
    }

    void store_cannot_be_written()
    {
        Sandbox sb;
        const QString blocker = QDir(sb.program_dir()).filePath("blocker");
        QVERIFY(write_bytes(blocker, "not a folder"));
        SettingsStore store(QDir(blocker).filePath("kovir.ini"));
        auto w = create_main_window(store, sb.current, sb.state, sb.program_dir());
        enter_patient(sb.current, "Иванов И.И.");
        const QString text = message_text_of([&] { w->findChild<QAction*>("s1")->trigger(); });
        QCOMPARE(text, "Регистрация|" + store_write_error_text(store) + "\nБольной не зарегистрирован.");
        QVERIFY(!QFile::exists(w->context().journal_path()));
        QCOMPARE(sb.current.patient_name, QString("Иванов И.И."));
        QVERIFY(!sb.current.is_registered);
    }

    void journal_held_by_another_copy()
    {
        Desk d;
        QLockFile other(journal_lock_path(d.w->context()));
        QVERIFY(other.tryLock(0));
        enter_patient(d.sb.current, "Иванов И.И.");
        RegistrationOptions options;
        options.lock_wait_ms = 300;
        const RegistrationResult result = write_registration(d.w->context(), options);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, "Журнал занят: другая копия программы регистрирует больного (файл блокировки "
                     + QDir::toNativeSeparators(journal_lock_path(d.w->context()))
                     + "). Повторите регистрацию немного позже.\nБольной не зарегистрирован.");
        QVERIFY(!QFile::exists(d.journal()));
        QCOMPARE(d.protocols(), QStringList());
        other.unlock();
        QVERIFY(write_registration(d.w->context(), options).ok);
    }

    // A copy that died holding the lock does not block the journal for good.
    void stale_lock_is_taken_over()
    {
        Desk d;
        QFile left(journal_lock_path(d.w->context()));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("left behind\n");
        QVERIFY(left.flush());
        QVERIFY(left.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        left.close();
        enter_patient(d.sb.current, "Иванов И.И.");
        QCOMPARE(d.run("menu"), QString("Регистрация|Больной зарегистрирован"));
        QCOMPARE(bytes_of(d.journal()), cp1251(header() + entry(1, "Иванов И.И.")));
        QVERIFY(!QFile::exists(journal_lock_path(d.w->context())));
    }
};

QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
