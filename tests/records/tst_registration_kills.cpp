// A copy of the program killed at every step of a registration: before each system call that
// changes the disk (strace's signal injection). After each kill the journal holds no entry whose
// protocol is missing or not whole: the protocol is in place and on the disk before its entry.
#include "app/dates.h"
#include "records/protocol_name.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using kovir::protocol_file_name;
using kovir::test::bytes_of;
using kovir::test::cp1251;
using kovir::test::today;
using kovir::test::write_bytes;

namespace {

// Every call that makes, changes, renames or removes a file; the marker call is traced, not killed.
const QString kChanging = QStringLiteral("openat,creat,write,pwrite64,writev,ftruncate,truncate,fsync,fdatasync,"
                                         "rename,renameat,renameat2,link,linkat,unlink,unlinkat,mkdir,mkdirat");
const QString kMarker = QStringLiteral(".registration-starts");

QString header()
{
    return "Журнал дерматологического отделения c " + today()
        + "\r\n*========----=====----====----====----====----====-----======----====----====-----======*\r\n\r\n";
}

QString entry(int n, const QString& who)
{
    return QString::number(n) + ". " + today() + "  Больной " + who + "  г/р  И/б № " + who + " Диагноз: \r\n"
        + "Находился в отделении с " + who + " по \r\n";
}

// What the folder holds before the worker registers "Больной <tag>-0", and where its protocol goes.
struct Scene {
    QString tag;
    QString journal; // empty: no journal yet
    std::map<QString, QByteArray> protocols; // earlier protocols by file name
    int number = 1; // the new entry's
    QString own_protocol; // the file the new entry's protocol must be
};

Scene scene(const QString& name)
{
    const QDate day = QDate::currentDate();
    if (name == "first registration")
        return {"K", QString(), {}, 1, protocol_file_name("Больной K-0", day)};
    if (name == "again the same day")
        return {"K",
                header() + entry(1, "K-0"),
                {{protocol_file_name("Больной K-0", day), cp1251("Прежний\r\n")}},
                2,
                protocol_file_name("Больной K-0", day)};
    // "K:" and "K/" give the same file name: the worker's patient is the second of the day.
    return {"K/",
            header() + entry(1, "K:-0"),
            {{protocol_file_name("Больной K:-0", day), cp1251("Чужой\r\n")}},
            2,
            protocol_file_name("Больной K/-0", day, 2)};
}

bool lay(const QString& dir, const Scene& s)
{
    bool ok = QDir(dir).mkpath("Док/Прот");
    if (!s.journal.isEmpty())
        ok = ok && write_bytes(dir + "/Док/Журнал.txt", cp1251(s.journal));
    for (const auto& [file, bytes] : s.protocols)
        ok = ok && write_bytes(dir + "/Док/Прот/" + file, bytes);
    return ok;
}

struct Run {
    bool finished = false;
    bool killed = false;
    bool after_marker = false;
    std::map<QString, int> before; // calls of each name before the marker
    QStringList calls; // each traced call after the marker, in order
};

// Runs the worker under strace; inject names the call and its count to be killed at, or is empty.
Run run_worker(const QString& dir, const QString& tag, const QString& inject, QString* said = nullptr)
{
    QTemporaryDir logs;
    const QString log = logs.filePath("trace");
    QStringList args = {"-qq", "-o", log, "-e", "trace=access," + kChanging};
    if (!inject.isEmpty())
        args << "-e"
             << "inject=" + inject;
    args << QStringLiteral(KOVIR_REGISTRATION_WORKER) << dir << dir + "/kovir.ini" << tag << "1";
    QProcess strace;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0"); // LeakSanitizer cannot run under a tracer
    strace.setProcessEnvironment(env);
    if (!said)
        strace.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    strace.start("strace", args);
    Run run;
    if (!strace.waitForFinished(30000)) {
        strace.kill();
        strace.waitForFinished();
        return run;
    }
    run.finished = true;
    if (said)
        *said = QString::fromUtf8(strace.readAllStandardError()).trimmed();
    const QRegularExpression call("^([a-z0-9_]+)\\(");
    for (const QString& line : QString::fromUtf8(bytes_of(log)).split('\n')) {
        if (line.startsWith("+++ killed by SIGKILL"))
            run.killed = true;
        const QRegularExpressionMatch m = call.match(line);
        if (!m.hasMatch())
            continue;
        if (line.contains(kMarker))
            run.after_marker = true;
        else if (run.after_marker)
            run.calls << m.captured(1);
        else
            ++run.before[m.captured(1)];
    }
    return run;
}

struct Tally {
    int entries = 0; // new entries written
    int protocols_without_entry = 0; // the new protocol whole in place, its entry not yet written
    int entries_without_protocol = 0;
    int leftovers = 0; // temporaries beside the protocols
};

// Checks the folder after a run against the scene: the journal as it was or with the whole new
// entry, every earlier protocol whole, and the new entry's protocol whole wherever it is.
void check(const QString& dir, const Scene& s, Tally& tally)
{
    const QString journal = dir + "/Док/Журнал.txt";
    const QByteArray now = QFile::exists(journal) ? bytes_of(journal) : QByteArray();
    const QByteArray before = cp1251(s.journal);
    const QString who = s.tag + "-0";
    const QByteArray with_entry = cp1251((s.journal.isEmpty() ? header() : s.journal) + entry(s.number, who));
    QVERIFY2(now == before || now == with_entry, now.constData());
    const bool has_entry = now == with_entry;

    const QString folder = dir + "/Док/Прот/";
    const QByteArray fresh = cp1251("Протокол " + who + "\r\n");
    const QByteArray own = QFile::exists(folder + s.own_protocol) ? bytes_of(folder + s.own_protocol) : QByteArray();
    QStringList expected;
    for (const auto& [file, bytes] : s.protocols) {
        expected << file;
        if (file != s.own_protocol)
            QCOMPARE(bytes_of(folder + file), bytes);
        else
            QVERIFY2(own == bytes || own == fresh, own.constData());
    }
    if (has_entry) {
        ++tally.entries;
        if (own != fresh)
            ++tally.entries_without_protocol;
    } else if (own == fresh) {
        ++tally.protocols_without_entry;
    }
    if (own == fresh || has_entry)
        expected << s.own_protocol;
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : expected)
        left.removeAll(file);
    tally.leftovers += int(left.size());
    QCOMPARE(tally.entries_without_protocol, 0);
}

} // namespace

class TestRegistrationKills : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("strace").isEmpty())
            QSKIP("strace is not installed");
    }

    void killed_at_every_step_data()
    {
        QTest::addColumn<QString>("scene_name");
        QTest::newRow("first registration") << "first registration";
        QTest::newRow("again the same day") << "again the same day";
        QTest::newRow("namesake of the day") << "namesake of the day";
    }
    void killed_at_every_step()
    {
        QFETCH(QString, scene_name);
        const Scene s = scene(scene_name);
        QTemporaryDir whole_run;
        QVERIFY(lay(whole_run.path(), s));
        const Run dry = run_worker(whole_run.path(), s.tag, QString());
        QVERIFY(dry.finished && dry.after_marker && !dry.killed);
        Tally whole;
        check(whole_run.path(), s, whole);
        QCOMPARE(whole.entries, 1);
        QCOMPARE(whole.leftovers, 0);

        Tally tally;
        std::map<QString, int> seen;
        for (const QString& call : dry.calls) {
            const int n = dry.before.count(call) ? dry.before.at(call) + ++seen[call] : ++seen[call];
            QTemporaryDir dir;
            QVERIFY(lay(dir.path(), s));
            const Run run = run_worker(dir.path(), s.tag, QString("%1:signal=KILL:when=%2").arg(call).arg(n));
            QVERIFY(run.finished);
            QVERIFY2(run.killed && run.after_marker, qPrintable(QString("%1 #%2").arg(call).arg(n)));
            check(dir.path(), s, tally);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QString("after a kill at %1 #%2").arg(call).arg(n)));
        }
        QVERIFY(tally.protocols_without_entry > 0); // the kills did land between the two
        qInfo("%s: %d kills, %d with the entry written, %d with a whole protocol and no entry, "
              "%d entries without protocol, %d temporaries left",
              qPrintable(scene_name), int(dry.calls.size()), tally.entries, tally.protocols_without_entry,
              tally.entries_without_protocol, tally.leftovers);
    }

    // A name that the file system refuses as too long, while every folder on the way exists, is
    // the patient's: the message says so, not that the program sits too deep.
    void name_refused_as_too_long_is_said_so()
    {
        const Scene s = scene("first registration");
        QTemporaryDir dir;
        QVERIFY(lay(dir.path(), s));
        QString said;
        const Run run = run_worker(dir.path(), s.tag, "linkat,rename,renameat,renameat2:error=ENAMETOOLONG", &said);
        QVERIFY(run.finished && run.after_marker && !run.killed);
        const QString protocol = QDir::toNativeSeparators(dir.path() + "/Док/Прот/" + s.own_protocol);
        QCOMPARE(said,
                 "Не удалось записать файл протокола " + protocol
                     + ": имя больного слишком длинное для имени файла. Сократите имя больного и повторите."
                       "\nБольной не зарегистрирован.");
        QVERIFY(!QFile::exists(dir.path() + "/Док/Журнал.txt"));
        QCOMPARE(QDir(dir.path() + "/Док/Прот").entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRegistrationKills)
#include "tst_registration_kills.moc"
