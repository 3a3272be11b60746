/*
 * Checks how a start settles on its data folder and what it does to the disk there. The early
 * tests take the steps one at a time: choosing a folder from the options, settings and
 * surroundings, preparing it, and finding the help page. The later ones run prepare_start and then
 * open_main_window or create_main_window, and compare the messages, the journal path and the
 * folder's contents. Temporary folders stand in for shares and program folders, and /proc for a
 * folder that exists but takes no files.
 */
#include "app/data_folder.h"
#include "app/start_options.h"
#include "composition_root.h"
#include "start_up.h"
#include "store/settings_store.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kovir;
using kovir::test::click;
using kovir::test::message_text_of;
using kovir::test::ModalExpectation;
using kovir::test::Sandbox;
using kovir::test::write_bytes;

// Lets the enum be a column type of the data tables, which QtTest stores by meta type.
Q_DECLARE_METATYPE(kovir::DataFolderSource)

namespace {

// Ends the messages about a folder that is missing, cannot be made or cannot be written; the
// leading space parts it from the sentence before.
const QString kTail = QStringLiteral(" Журнал и протоколы не смогут быть сохранены.");

// "title|text" of every information box shown while action runs, each closed at once.
QStringList messages_while(const std::function<void()>& action)
{
    QStringList shown;
    QTimer closer;
    // The timer keeps firing inside the event loop of a modal box, so the box is closed while
    // action still waits for it. Only boxes named "message" are taken; a question stays open for
    // whoever expects it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->objectName() == "message") {
            shown << box->windowTitle() + '|' + box->text();
            box->accept();
        }
    });
    // Must start before action, which would otherwise wait at the first box with nobody to close
    // it.
    closer.start(10);
    action();
    return shown;
}

} // namespace

class TestDataFolder : public QObject {
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<QString>("command_line");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QString>("path");
        QTest::addColumn<DataFolderSource>("source");
        const auto cl = DataFolderSource::CommandLine;
        const auto st = DataFolderSource::Setting;
        // Every source is available here, the portable program folder too, so the row shows that
        // --data beats them all.
        QTest::newRow("command line first") << "/srv/a"
                                            << "/srv/b" << true << "/srv/a" << cl;
        // Joined to the working folder this is /home/u/work/x/../d, which must come out cleaned as
        // /home/u/work/d.
        QTest::newRow("relative --data from the working folder") << "x/../d"
                                                                 << "" << true << "/home/u/work/d" << cl;
        // The slash is dropped, so that paths built by adding "/Док" to the result hold no double
        // one.
        QTest::newRow("trailing slash") << "/srv/a/"
                                        << "" << false << "/srv/a" << cl;
        // Two spaces count as no option at all, and the choice moves on to the setting.
        QTest::newRow("blank --data does not count") << "  "
                                                     << "/mnt/share/kovir" << true << "/mnt/share/kovir" << st;
        QTest::newRow("setting before the program folder") << ""
                                                           << "/mnt/share/kovir" << true << "/mnt/share/kovir" << st;
        // Unlike --data, a relative setting does not depend on where the program was started:
        // "kovir" becomes /home/u/kovir, not /home/u/work/kovir.
        QTest::newRow("relative setting from home") << ""
                                                    << "kovir" << false << "/home/u/kovir" << st;
        // With neither option nor setting, a portable program keeps its data beside itself.
        QTest::newRow("portable program folder") << ""
                                                 << "" << true << "/opt/kovir" << DataFolderSource::ProgramFolder;
        // The last resort is a subfolder of the documents folder, not the documents folder itself.
        QTest::newRow("installed program") << ""
                                           << "" << false << "/home/u/Документы/Ковирон" << DataFolderSource::Documents;
        QTest::newRow("blank setting does not count")
            << ""
            << " " << false << "/home/u/Документы/Ковирон" << DataFolderSource::Documents;
    }
    void choice()
    {
        QFETCH(QString, command_line);
        QFETCH(QString, setting);
        QFETCH(bool, portable);
        QFETCH(QString, path);
        QFETCH(DataFolderSource, source);
        // The folders and the portable flag are passed in, so the expected paths can be written
        // out in full instead of being taken from the machine.
        const DataFolderChoice got = choose_data_folder({.command_line = command_line,
                                                         .setting = setting,
                                                         .program_dir = "/opt/kovir",
                                                         .program_dir_is_portable = portable,
                                                         .documents_dir = "/home/u/Документы",
                                                         .working_dir = "/home/u/work",
                                                         .home_dir = "/home/u"});
        QCOMPARE(got.path, path);
        QCOMPARE(got.source, source);
    }

    // What making the folder ready does, by where it came from and what is on disk there.
    void preparing_data()
    {
        QTest::addColumn<DataFolderSource>("source");
        QTest::addColumn<QString>("on_disk"); // "", "folder", "file", "file above"
        QTest::addColumn<QString>("message"); // %1 stands for the path
        QTest::addColumn<bool>("folder_after");
        const auto docs = DataFolderSource::Documents;
        const auto setting = DataFolderSource::Setting;
        // %1 is left in place here, because the path is known only once the test has made its
        // temporary folder.
        const QString cannot_create = "Не удалось создать папку данных %1." + kTail;
        const QString not_found = "Папка данных %1 не найдена." + kTail;
        // An empty message means the folder is ready for use.
        QTest::newRow("documents folder made") << docs << ""
                                               << "" << true;
        QTest::newRow("documents folder kept") << docs << "folder"
                                               << "" << true;
        QTest::newRow("documents folder is a file") << docs << "file" << cannot_create << false;
        // "Документы" is itself a file here, so the folder below it cannot be made.
        QTest::newRow("documents under a file") << docs << "file above" << cannot_create << false;
        QTest::newRow("configured folder there") << setting << "folder"
                                                 << "" << true;
        // Only the default documents folder is made on demand. A missing folder that somebody
        // named is reported, since making it could hide a wrong path or a share that is not
        // mounted.
        QTest::newRow("configured folder missing is not made") << setting << "" << not_found << false;
        // A file at a named path gets the "not found" text, while the same file at the documents
        // path gets "cannot create": the source picks the message.
        QTest::newRow("configured folder is a file") << DataFolderSource::CommandLine << "file" << not_found << false;
        QTest::newRow("program folder there") << DataFolderSource::ProgramFolder << "folder"
                                              << "" << true;
    }
    void preparing()
    {
        QFETCH(DataFolderSource, source);
        QFETCH(QString, on_disk);
        QFETCH(QString, message);
        QFETCH(bool, folder_after);
        QTemporaryDir root;
        // Two levels deep, and neither exists yet, so the first row passes only if the parent is
        // made as well.
        QString path = root.filePath("Документы/Ковирон");
        if (on_disk == "folder")
            QVERIFY(QDir().mkpath(path));
        // The parent must exist before a plain file can take the place of the data folder.
        if (on_disk == "file")
            QVERIFY(QDir().mkpath(root.filePath("Документы")) && write_bytes(path, "x"));
        if (on_disk == "file above")
            QVERIFY(write_bytes(root.filePath("Документы"), "x"));
        // arg() is skipped for the empty message, which has no %1 to fill and would only draw a
        // warning from Qt.
        QCOMPARE(prepare_data_folder({path, source}), message.isEmpty() ? message : message.arg(path));
        QCOMPARE(QFileInfo(path).isDir(), folder_after);
        // "Док" is the main window's to make, by its own rule.
        QVERIFY(!QFileInfo::exists(QDir(path).filePath("Док")));
        // The folder must end up empty, hidden entries included: whatever preparation does to
        // learn that it can write must leave nothing behind.
        if (folder_after)
            QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Root may write almost anywhere, but not into /proc.
    void folder_that_takes_no_files()
    {
        if (!QFileInfo("/proc").isDir())
            QSKIP("no /proc here");
        // /proc exists, so it passes the "not found" check and fails only when a file is to be
        // written.
        QCOMPARE(prepare_data_folder({"/proc", DataFolderSource::Setting}),
                 "В папку данных /proc нельзя записать." + kTail);
        QVERIFY(!program_folder_is_portable("/proc"));
    }

    void portable_program_folder()
    {
        // Three writable folders: one empty, one with the help page, one with "Док". Either mark
        // alone makes a folder portable; being writable does not.
        QTemporaryDir installed, with_help, with_doc;
        QVERIFY(write_bytes(with_help.filePath("Help.html"), "<html></html>"));
        QVERIFY(QDir(with_doc.path()).mkdir("Док"));
        QVERIFY(!program_folder_is_portable(installed.path()));
        QVERIFY(program_folder_is_portable(with_help.path()));
        QVERIFY(program_folder_is_portable(with_doc.path()));
    }

    void help_page()
    {
        QTemporaryDir program, first, second;
        const QStringList installed{first.path(), second.path()};
        const QString beside = program.filePath("Help.html");
        // With no page anywhere the answer is still a path, the one beside the program, so the
        // caller has a name to show.
        QCOMPARE(find_help_page(program.path(), installed), beside); // nowhere: named where it belongs
        // The pages are added from the weakest place to the strongest, so each new one must win
        // over those already there: program folder, then the installed folders in list order.
        QVERIFY(write_bytes(second.filePath("Help.html"), "2"));
        QCOMPARE(find_help_page(program.path(), installed), second.filePath("Help.html"));
        QVERIFY(write_bytes(first.filePath("Help.html"), "1"));
        QCOMPARE(find_help_page(program.path(), installed), first.filePath("Help.html"));
        QVERIFY(write_bytes(beside, "0"));
        QCOMPARE(find_help_page(program.path(), installed), beside);
    }

    void installed_dirs_follow_the_system_data_folders()
    {
        const QByteArray home = qgetenv("XDG_DATA_HOME"), dirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", "/tmp/kovir-home/.local/share");
        qputenv("XDG_DATA_DIRS", "/opt/a/share:/usr/share");
        const QStringList got = installed_data_dirs();
        // The saved values go back before the comparison, because a failing QCOMPARE leaves the
        // function at once and would pass the changed variables on to later tests.
        qputenv("XDG_DATA_HOME", home);
        qputenv("XDG_DATA_DIRS", dirs);
        // The user's folder comes first, then the system ones in the order of XDG_DATA_DIRS, each
        // with "kovir" added.
        QCOMPARE(got, QStringList({"/tmp/kovir-home/.local/share/kovir", "/opt/a/share/kovir", "/usr/share/kovir"}));
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("data_dir");
        QTest::addColumn<bool>("check_start");
        QTest::addColumn<QString>("error");
        // The first argument is the program's name, as in argv, and is not read as an option.
        QTest::newRow("none") << QStringList{"koviron"} << "" << false << "";
        QTest::newRow("--data DIR") << QStringList{"koviron", "--data", "/mnt/Общая"} << "/mnt/Общая" << false << "";
        QTest::newRow("--data=DIR and --check-start")
            << QStringList{"koviron", "--data=/srv/k", "--check-start"} << "/srv/k" << true << "";
        // --check-start is still seen after an option that was not understood, so the caller gets
        // both the error and the flag.
        QTest::newRow("unknown option") << QStringList{"koviron", "--frobnicate", "--check-start"} << "" << true
                                        << "Параметры командной строки не поняты: Unknown option 'frobnicate'.";
        QTest::newRow("--data without a folder")
            << QStringList{"koviron", "--data"} << "" << false
            << "Параметры командной строки не поняты: Missing value after '--data'.";
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, data_dir);
        QFETCH(bool, check_start);
        QFETCH(QString, error);
        const StartOptions got = parse_start_options(arguments);
        QCOMPARE(got.data_dir, data_dir);
        QCOMPARE(got.check_start, check_start);
        QCOMPARE(got.error, error);
    }

    // A share that is not mounted must not get a local "Док" that would start a second journal.
    void window_makes_no_missing_data_folder()
    {
        Sandbox sb;
        const QString share = sb.dir.filePath("share/kovir");
        auto w = create_main_window(*sb.store, sb.current, sb.state, share);
        // Looks at the parent "share", not only at "share/kovir", so even a partly made path fails
        // the test.
        QVERIFY(!QFileInfo::exists(sb.dir.filePath("share")));
        // The journal path still names the missing share; it does not fall back to another folder.
        QCOMPARE(w->context().journal_path(), share + "/Док/Журнал.txt");
    }

    // A folder named by --data that holds no "Док" may be a share that is not mounted: the start asks
    // once; "Нет" runs without saving there, "Да" starts the journal there.
    void named_folder_without_a_journal_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Да") << true;
        QTest::newRow("Нет") << false;
    }
    void named_folder_without_a_journal()
    {
        QFETCH(bool, yes);
        Sandbox sb;
        const QString share = sb.dir.filePath("mnt/отделение");
        // The folder exists and is empty, as a mount point is when nothing is mounted. It can be
        // used, so problem stays empty and only lacks_journal is set.
        QVERIFY(QDir().mkpath(share));
        const StartUp start = prepare_start({"koviron", "--data", share}, *sb.store);
        QCOMPARE(start.problem, QString());
        QVERIFY(start.lacks_journal);
        QStringList asked;
        std::unique_ptr<MainWindow> w;
        // Two watchers work side by side: the expectation answers the question box, and
        // messages_while closes plain message boxes. Their object names differ, so neither takes
        // the other's box.
        const QStringList messages = messages_while([&] {
            ModalExpectation question("new_journal_question", [&](QWidget* box) {
                asked << box->windowTitle() + '|' + static_cast<QMessageBox*>(box)->text();
                click(box, yes ? "yes" : "no");
            });
            w = open_main_window(*sb.store, sb.current, sb.state, start);
        });
        // A list with exactly one entry fails both when the question is not asked and when it is
        // asked twice.
        QCOMPARE(asked,
                 QStringList{"Ковирон 2.1|В папке данных " + QDir::toNativeSeparators(share)
                             + " нет журнала отделения. Если это папка на сервере, она, возможно, не подключена. "
                               "Создать новый журнал здесь?"});
        QCOMPARE(messages, QStringList());
        // Holds for both answers: "Нет" keeps the path and leaves the disk alone.
        QCOMPARE(w->context().journal_path(), share + "/Док/Журнал.txt");
        // "Да" makes the folders at once, before anything is registered.
        if (yes) {
            QVERIFY(QFileInfo(share + "/Док/Прот").isDir());
            return;
        }
        QCOMPARE(QDir(share).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // Nothing is saved there: a registration is refused and leaves the folder as it was.
        sb.current.patient_name = "Иванов И.И.";
        // The patient's name is set first, so that the refusal comes from the journal and not from
        // an empty case.
        const QString refused = message_text_of([&] { w->findChild<QAction*>("s1")->trigger(); });
        QVERIFY2(refused.startsWith("Регистрация|Не удалось открыть журнал"), qPrintable(refused));
        QCOMPARE(QDir(share).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!sb.current.is_registered);
    }

    // A named folder with its journal, and the program's own or the documents folder, are not asked about.
    void folders_that_are_not_asked_about()
    {
        Sandbox sb;
        const QString share = sb.dir.filePath("share");
        QVERIFY(QDir().mkpath(share + "/Док"));
        // "Док" holds no journal file here: the folder alone is enough for the start to go ahead
        // without a question.
        QVERIFY(prepare_start({"koviron", "--data", share}, *sb.store).ready());
        // This folder does not even exist, yet the answer is no, because the program's own folder
        // is expected to begin without a journal.
        QVERIFY(!lacks_journal({sb.dir.filePath("program"), DataFolderSource::ProgramFolder}));
        QVERIFY(QDir().mkpath(sb.dir.filePath("docs/Ковирон")));
        QVERIFY(!lacks_journal({sb.dir.filePath("docs/Ковирон"), DataFolderSource::Documents}));
        // The same folder as in the line above gives the opposite answer once it comes from a
        // setting, so the source decides, not the disk alone.
        QVERIFY(lacks_journal({sb.dir.filePath("docs/Ковирон"), DataFolderSource::Setting}));
    }

    // A data folder that cannot be used is said once at start, by name.
    void unusable_data_folder_is_said_once()
    {
        if (!QFileInfo("/proc").isDir())
            QSKIP("no /proc here");
        Sandbox sb;
        // prepare_start finds the problem and shows nothing; the message appears while
        // open_main_window runs, which is why only that call is watched.
        const StartUp start = prepare_start({"koviron", "--data", "/proc"}, *sb.store);
        std::unique_ptr<MainWindow> w;
        const QStringList messages
            = messages_while([&] { w = open_main_window(*sb.store, sb.current, sb.state, start); });
        QCOMPARE(messages, QStringList{"Ковирон 2.1|В папку данных /proc нельзя записать." + kTail});
    }

    // data_dir as a person writes it, a comma and all, is the data folder; one that cannot be used is
    // named, never replaced by another folder.
    void data_dir_typed_by_hand()
    {
        Sandbox sb;
        // The names hold a comma, a semicolon and spaces, which ini readers may take for a list or
        // a comment. The whole value must come through uncut.
        const QString department = sb.dir.filePath("отделение, корпус 2");
        const QString missing = sb.dir.filePath("корпус 3; хирургия");
        QVERIFY(QDir().mkpath(department + "/Док"));
        const QString ini = sb.dir.filePath("typed.ini");
        // Written as raw bytes and not through the store, so the value has no quotes or escapes,
        // just as a person would type it.
        QVERIFY(write_bytes(ini, ("[Settings]\ndata_dir=" + department + "\n").toUtf8()));
        const StartUp start = prepare_start({"koviron"}, SettingsStore(ini));
        // The extra parentheses are needed: the preprocessor would otherwise split the braces at
        // their comma and give QCOMPARE too many arguments.
        QCOMPARE(start.data, (DataFolderChoice{department, DataFolderSource::Setting}));
        QVERIFY(start.ready());

        const QString other_ini = sb.dir.filePath("missing.ini");
        QVERIFY(write_bytes(other_ini, ("[Settings]\ndata_dir=" + missing + "\n").toUtf8()));
        const StartUp unusable = prepare_start({"koviron"}, SettingsStore(other_ini));
        // The path is kept beside the problem, so the message can name the folder that was asked
        // for.
        QCOMPARE(unusable.data.path, missing);
        QCOMPARE(unusable.problem, "Папка данных " + QDir::toNativeSeparators(missing) + " не найдена." + kTail);
    }

    // The folder the window is given is the one that holds "Док" and "Прот".
    void window_keeps_documents_in_the_data_folder()
    {
        Sandbox sb;
        const QString data = sb.dir.filePath("Ковирон");
        // Preparing makes the folder itself but not "Док". The window adds "Док/Прот" because it
        // finds the folder there, so this call has to come first.
        QVERIFY(prepare_data_folder({data, DataFolderSource::Documents}).isEmpty());
        auto w = create_main_window(*sb.store, sb.current, sb.state, data);
        QVERIFY(QFileInfo(data + "/Док/Прот").isDir());
        QCOMPARE(w->context().protocol_dir(), data + "/Док/Прот");
    }
};

QTEST_MAIN(TestDataFolder)
#include "tst_data_folder.moc"
