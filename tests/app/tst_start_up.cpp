// The program itself started on a damaged settings store: it keeps a copy, mends the file and
// goes on, and the next registration works.
#include "app/app_context.h"
#include "app/current_case.h"
#include "app/document.h"
#include "records/registration.h"
#include "store/settings_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace kovir;

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void damaged_store_at_start_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        const QByteArray good = "[Jurnal]\n%U043F%U0430%U0446%U0438%U0435%U043D%U0442=41\n\n[db1]\ni=1\nobs%20%280%29=зуд\n";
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

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("XDG_DATA_HOME", dir.filePath("data")); // its drafts
        env.insert("HOME", dir.path());
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(KOVIR_PROGRAM), {"--data", dir.path()});
        QVERIFY(run.waitForStarted());
        // The main window makes "Док" after the store is mended; the message then waits for the user.
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(dir.filePath("Док/Прот")) && waited.elapsed() < 20000)
            QThread::msleep(20);
        QThread::msleep(200);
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
