#include "app/dates.h"
#include "records/registration.h"
#include "records/text_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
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
        QVERIFY(QDir(sb.program_dir()).mkpath(QStringLiteral("Док/Прот")));
        const int per_copy = 200;
        QProcess a, b;
        for (QProcess* p : {&a, &b})
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        a.start(QStringLiteral(KOVIR_REGISTRATION_WORKER),
                {sb.program_dir(), sb.ini_path(), QStringLiteral("A"), QString::number(per_copy)});
        b.start(QStringLiteral(KOVIR_REGISTRATION_WORKER),
                {sb.program_dir(), sb.ini_path(), QStringLiteral("B"), QString::number(per_copy)});
        QVERIFY(a.waitForFinished(50000));
        QVERIFY(b.waitForFinished(50000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);

        const auto lines = read_lines(QDir(sb.program_dir()).filePath(QStringLiteral("Док/Журнал.txt")), nullptr);
        QVERIFY(lines);
        QCOMPARE(lines->size(), 3 + 2 * 2 * per_copy);
        const QString date = short_date(QDate::currentDate());
        const QRegularExpression line_a(QStringLiteral("^(\\d+)\\. %1  Больной ([AB])-(\\d+)  г/р  И/б № \\2-\\3 Диагноз: $")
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
};

QTEST_MAIN(TestRegistrationRace)
#include "tst_registration_race.moc"
