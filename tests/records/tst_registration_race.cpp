#include "app/app_context.h"
#include "app/current_case.h"
#include "app/dates.h"
#include "app/document.h"
#include "records/registration.h"
#include "records/text_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <set>

using namespace kovir;
using kovir::test::Sandbox;

class TestRegistrationRace : public QObject {
    Q_OBJECT
private slots:
    // Two copies on one "Док" and one store: every number once, every entry whole.
    void two_copies_never_share_a_number()
    {
        Sandbox sb;
        QVERIFY(QDir(sb.data_folder()).mkpath(QStringLiteral("Док/Прот")));
        const int per_copy = 200;
        QProcess a, b;
        for (QProcess* p : {&a, &b})
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        a.start(QStringLiteral(KOVIR_REGISTRATION_WORKER),
                {sb.data_folder(), sb.ini_path(), QStringLiteral("A"), QString::number(per_copy)});
        b.start(QStringLiteral(KOVIR_REGISTRATION_WORKER),
                {sb.data_folder(), sb.ini_path(), QStringLiteral("B"), QString::number(per_copy)});
        QVERIFY(a.waitForFinished(50000));
        QVERIFY(b.waitForFinished(50000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);

        const auto lines = read_lines(QDir(sb.data_folder()).filePath(QStringLiteral("Док/Журнал.txt")), nullptr);
        QVERIFY(lines);
        QCOMPARE(lines->size(), 3 + 2 * 2 * per_copy);
        const QString date = short_date(QDate::currentDate());
        const QRegularExpression line_a(
            QStringLiteral("^(\\d+)\\. %1  Больной ([AB])-(\\d+)  г/р  И/б № \\2-\\3 Диагноз: $")
                .arg(QRegularExpression::escape(date)));
        std::set<qint64> numbers;
        std::map<QString, int> next_of; // each copy's patients come in its own order
        int switches = 0;
        QString last_tag;
        for (qsizetype i = 3; i < lines->size(); i += 2) {
            const QRegularExpressionMatch m = line_a.match(lines->at(i));
            QVERIFY2(m.hasMatch(), qPrintable(lines->at(i)));
            const QString tag = m.captured(2);
            const QString who = tag + QLatin1Char('-') + m.captured(3);
            QCOMPARE(lines->at(i + 1), QStringLiteral("Находился в отделении с %1 по ").arg(who));
            QCOMPARE(m.captured(3).toInt(), next_of[tag]++);
            numbers.insert(m.captured(1).toLongLong());
            if (tag != last_tag && !last_tag.isEmpty())
                ++switches;
            last_tag = tag;
        }
        QCOMPARE(numbers.size(), size_t(2 * per_copy));
        QCOMPARE(*numbers.begin(), qint64(1));
        QCOMPARE(*numbers.rbegin(), qint64(2 * per_copy));
        QCOMPARE(sb.reopen_store()->get_setting("Jurnal", "пациент"), QString::number(2 * per_copy));
        // Without turns taken the test would not have raced at all.
        QVERIFY2(switches > 0, "the two copies never interleaved");
        qInfo("the copies took turns %d times", switches);
    }
    // Copies killed at random moments while they register leave nothing that blocks the next start
    // or piles up: no private copy of the store anywhere, no temporary beside it once the next run
    // has started, no lock that holds a registration, and no number twice.
    void killed_copies_leave_nothing_behind()
    {
        Sandbox sb;
        QVERIFY(QDir(sb.data_folder()).mkpath(QStringLiteral("Док/Прот")));
        QTemporaryDir tmp;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        for (int round = 0; round < 12; ++round) {
            QProcess worker;
            worker.setProcessEnvironment(env);
            worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            worker.start(QStringLiteral(KOVIR_REGISTRATION_WORKER),
                         {sb.data_folder(), sb.ini_path(), QStringLiteral("K%1").arg(round), QStringLiteral("100000")});
            QVERIFY(worker.waitForStarted());
            // Killed a few registrations in, somewhere inside the next one.
            const int registered_before_kill = 1 + QRandomGenerator::global()->bounded(4);
            for (int registered = 0; registered < registered_before_kill;) {
                QVERIFY(worker.waitForReadyRead(10000));
                registered += int(worker.readAllStandardOutput().count('\n'));
            }
            worker.kill();
            QVERIFY(worker.waitForFinished());
        }
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        const QStringList left = QDir(sb.data_folder()).entryList(QDir::Files | QDir::Hidden)
            + QDir(sb.data_folder() + QStringLiteral("/Док")).entryList(QDir::Files | QDir::Hidden);
        qInfo("the killed copies left %s", qPrintable(left.join(QStringLiteral(", "))));

        // The next start clears what the killed runs left, once a killed run's empty lock is old
        // enough to be nobody's.
        SettingsStore store(sb.ini_path());
        auto beside = [&] { return QDir(sb.data_folder()).entryList(QDir::Files | QDir::Hidden); };
        QTRY_VERIFY2_WITH_TIMEOUT((store.clear_leftovers(), beside() == QStringList{QStringLiteral("kovir.ini")}),
                                  qPrintable(beside().join(' ')), 10000);
        CurrentCase current;
        current.patient_name = QStringLiteral("Последний");
        TextDocument document;
        AppContext context{store, current, document, sb.data_folder()};
        // A lock still held would fail this with "Журнал занят"; an empty one of a killed run is
        // taken over once two seconds old.
        RegistrationOptions options;
        options.lock_wait_ms = 5000;
        const RegistrationResult result = write_registration(context, options);
        QVERIFY2(result.ok, qPrintable(result.error));

        const auto lines = read_lines(context.journal_path(), nullptr);
        QVERIFY(lines);
        const QRegularExpression entry(QStringLiteral("^(\\d+)\\. "));
        qint64 previous = 0;
        for (const QString& line : *lines) {
            const QRegularExpressionMatch m = entry.match(line);
            if (!m.hasMatch())
                continue;
            QVERIFY2(m.captured(1).toLongLong() > previous, qPrintable(line));
            previous = m.captured(1).toLongLong();
        }
        QCOMPARE(result.number, previous);
        QVERIFY(previous > 1);
    }
};

QTEST_MAIN(TestRegistrationRace)
#include "tst_registration_race.moc"
