// The program itself started on a damaged settings store: it keeps a copy, mends the file and
// goes on, and the next registration works.
#include "app/app_context.h"
#include "app/current_case.h"
#include "app/document.h"
#include "records/registration.h"
#include "store/settings_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovir;

namespace {

// The program's environment in a home of its own: no store, drafts or runtime folder of the user's.
QProcessEnvironment program_environment(const QString& home, const QString& config)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_DATA_HOME", home + "/data"); // its drafts
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("HOME", home);
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return env;
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    // --check-start says what it found, the help page too when the data folder cannot be used, and
    // fails for a folder it could not use, a named folder without a journal, or an option unknown.
    void check_start_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "%d" stands for the test's data folder
        QTest::addColumn<QString>("folder"); // what the data folder holds: "Док", "" or "none"
        QTest::addColumn<QString>("errors");
        QTest::addColumn<int>("status");
        const QString tail = " Журнал и протоколы не смогут быть сохранены.\n";
        QTest::newRow("in order") << QStringList{"--data", "%d"} << "Док"
                                  << "" << 0;
        QTest::newRow("an option unknown")
            << QStringList{"--frobnicate", "--data", "%d"} << "Док"
            << "Параметры командной строки не поняты: Неизвестный параметр «frobnicate».\n"
            << 1;
        QTest::newRow("a named folder without its journal")
            << QStringList{"--data", "%d"} << ""
            << "В папке данных %d нет журнала отделения. Если это папка на сервере, она, возможно, не подключена.\n"
            << 1;
        QTest::newRow("a missing folder") << QStringList{"--data", "%d"} << "none"
                                          << "Папка данных %d не найдена." + tail << 1;
    }
    void check_start()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QString, errors);
        QFETCH(int, status);
        QTemporaryDir home;
        const QString data = home.filePath("отделение");
        if (folder != "none")
            QVERIFY(QDir().mkpath(data + "/" + folder));
        arguments.replaceInStrings("%d", data);
        arguments << "--check-start";
        QProcess run;
        run.setProcessEnvironment(program_environment(home.path(), home.filePath("config")));
        run.start(QStringLiteral(KOVIR_PROGRAM), arguments);
        QVERIFY(run.waitForFinished(30000));
        const QString help = QFileInfo(QStringLiteral(KOVIR_PROGRAM)).dir().filePath("Help.html");
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()),
                 "data-folder: " + data + "\nhelp-page: " + help + "\nqt-translations: ru\n");
        QCOMPARE(QString::fromUtf8(run.readAllStandardError()), QString(errors).replace("%d", data));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), status);
        // The check makes nothing in a named folder.
        const QStringList held = QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(held, folder == "Док" ? QStringList{"Док"} : QStringList());
    }

    // Root may write almost anywhere, but not into /proc: the help page is named all the same.
    void check_start_of_an_unusable_folder()
    {
        if (!QFileInfo("/proc").isDir())
            QSKIP("no /proc here");
        QTemporaryDir home;
        QProcess run;
        run.setProcessEnvironment(program_environment(home.path(), home.filePath("config")));
        run.start(QStringLiteral(KOVIR_PROGRAM), {"--data", "/proc", "--check-start"});
        QVERIFY(run.waitForFinished(30000));
        const QString help = QFileInfo(QStringLiteral(KOVIR_PROGRAM)).dir().filePath("Help.html");
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()),
                 "data-folder: /proc\nhelp-page: " + help + "\nqt-translations: ru\n");
        QCOMPARE(QString::fromUtf8(run.readAllStandardError()),
                 QString("В папку данных /proc нельзя записать. Журнал и протоколы не смогут быть сохранены.\n"));
        QCOMPARE(run.exitCode(), 1);
    }

    void damaged_store_at_start_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        const QByteArray good
            = "[Jurnal]\n%U043F%U0430%U0446%U0438%U0435%U043D%U0442=41\n\n[db1]\ni=1\nobs%20%280%29=зуд\n";
        QTest::newRow("a line without =") << good + "noequals\n";
        QTest::newRow("a byte-order mark") << "\xEF\xBB\xBF" + good;
        QTest::newRow("a lone [") << "[\n" + good;
        QTest::newRow("truncated") << good + "[Settings]\nMainLe";
    }
    void damaged_store_at_start()
    {
        QFETCH(QByteArray, damaged);
        QTemporaryDir dir;
        const QString config = dir.filePath("config");
        QVERIFY(QDir().mkpath(config + "/kovir"));
        const QString ini = config + "/kovir/kovir.ini";
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(damaged), damaged.size());
        }

        QVERIFY(QDir(dir.path()).mkpath("Док/Прот")); // a data folder with its journal: nothing is asked
        QProcess run;
        run.setProcessEnvironment(program_environment(dir.path(), config));
        run.start(QStringLiteral(KOVIR_PROGRAM), {"--data", dir.path()});
        QVERIFY(run.waitForStarted());
        // The store is mended before anything reads it; the message about it then waits for the user.
        auto mended = [&] {
            QFile file(ini);
            return !QDir(config + "/kovir").entryList({"kovir.ini.damaged-*"}, QDir::Files).isEmpty()
                && file.open(QIODevice::ReadOnly) && file.readAll() != damaged;
        };
        QTRY_VERIFY_WITH_TIMEOUT(mended(), 20000);
        QCOMPARE(run.state(), QProcess::Running);
        run.kill();
        QVERIFY(run.waitForFinished());

        const QStringList copies = QDir(config + "/kovir").entryList({"kovir.ini.damaged-*"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QFile copy(config + "/kovir/" + copies.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), damaged);

        SettingsStore store(ini);
        QVERIFY(!store.prepare_at_start()); // mended: nothing to tell at the next start
        QCOMPARE(store.get_setting("db1", "obs (0)"), QString("зуд"));
        CurrentCase current;
        current.patient_name = "Иванов И.И.";
        TextDocument document;
        AppContext context{store, current, document, dir.path()};
        const RegistrationResult result = write_registration(context);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(SettingsStore(ini).get_setting("Jurnal", "пациент"), QString("1"));
    }
};

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_start_up.moc"
