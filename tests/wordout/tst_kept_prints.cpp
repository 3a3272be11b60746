/*
 * Checks how copies of printed documents are named, filed and found again, using files in
 * temporary folders. One function builds a name from patient, kind, time and number of the day; a
 * second writes bytes under that name and returns the path, or nothing on failure; a third takes a
 * protocol's file name and returns its latest copy. The tests chain them in that order.
 */
#include "records/protocol_name.h"
#include "wordout/kept_prints.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovir;

namespace {

bool write_aged(const QString& path, int minutes_ago)
{
    QFile file(path);
    // The flush comes before the time is set: bytes still in the buffer would reach the file later
    // and renew its modification time.
    if (!file.open(QIODevice::WriteOnly) || file.write("%PDF-") != 5 || !file.flush())
        return false;
    return file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutes_ago), QFileDevice::FileModificationTime);
}

} // namespace

class TestKeptPrints : public QObject {
    Q_OBJECT

private slots:
    // Named as the patient's protocol of the day, namesakes' numbers included, plus the time.
    void names_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<int>("number_of_day");
        QTest::addColumn<QString>("name");
        QTest::newRow("patient") << "Иванов И.И." << 1 << "Иванов И.И. 22_12_2026 10-30-05.pdf";
        QTest::newRow("namesake") << "Иванов И.И." << 2 << "Иванов И.И. 22_12_2026 (2) 10-30-05.pdf";
        QTest::newRow("nobody: the kind") << "" << 1 << "Эпикриз 22_12_2026 10-30-05.pdf";
        QTest::newRow("separators") << "a/b" << 1 << "a_b 22_12_2026 10-30-05.pdf";
        // Each ж takes two bytes in UTF-8, so 112 of them make 224 and the tail adds 24, 248 in
        // all. Only the patient's name is cut; date, time and extension stay whole.
        QTest::newRow("longest name") << QString(300, QChar(u'ж')) << 1
                                      << QString(112, QChar(u'ж')) + " 22_12_2026 10-30-05.pdf";
    }

    void names()
    {
        QFETCH(QString, patient);
        QFETCH(int, number_of_day);
        QFETCH(QString, name);
        const QDateTime when(QDate(2026, 12, 22), QTime(10, 30, 5));
        QCOMPARE(kept_print_name(patient, "Эпикриз", when, number_of_day), name);
        QVERIFY(QFile::encodeName(name).size() <= kMaxFileNameBytes);
    }

    // Each protocol finds its own latest print, not a namesake's; two prints in one second both stay.
    void latest_of_each_protocol()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Док/Печать");
        QVERIFY(QDir().mkpath(dir.filePath("Док")));
        const QDateTime when(QDate(2026, 12, 22), QTime(10, 30, 5));
        const auto first = keep_print(folder, kept_print_name("Иванов И.И.", "Эпикриз", when), "%PDF-1");
        const auto again = keep_print(folder, kept_print_name("Иванов И.И.", "Эпикриз", when), "%PDF-2");
        QCOMPARE(first.value_or(""), QDir(folder).filePath("Иванов И.И. 22_12_2026 10-30-05.pdf"));
        // The number after the time tells two prints of one second apart; a namesake's number
        // stands before the time.
        QCOMPARE(again.value_or(""), QDir(folder).filePath("Иванов И.И. 22_12_2026 10-30-05 (2).pdf"));
        // The department's copy: the workstations' group reads it, no other account does.
        QCOMPARE(QFileInfo(*again).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
                 QFile::Permissions(QFile::ReadGroup));
        QVERIFY(write_aged(*first, 10));
        QVERIFY(write_aged(QDir(folder).filePath("Иванов И.И. 22_12_2026 (2) 09-00-00.pdf"), 0));
        // This file and the namesake's are written after the expected print and begin with the
        // same patient and date, so neither the newest time nor a common beginning is enough to
        // pick the right one.
        QVERIFY(write_aged(QDir(folder).filePath("Иванов И.И. 22_12_2026 заметки.pdf"), 0));
        QCOMPARE(latest_kept_print(folder, "Иванов И.И. 22_12_2026.txt").value_or(""), *again);
        QCOMPARE(latest_kept_print(folder, "Иванов И.И. 22_12_2026 (2).txt").value_or(""),
                 QDir(folder).filePath("Иванов И.И. 22_12_2026 (2) 09-00-00.pdf"));
        QVERIFY(!latest_kept_print(folder, "Петров П.П. 22_12_2026.txt"));
    }

    // "Док" itself is never made: a data folder without it keeps nothing.
    void no_doc_folder()
    {
        QTemporaryDir dir;
        QString attempted;
        QVERIFY(!keep_print(dir.filePath("Док/Печать"), "a.pdf", "%PDF-", &attempted));
        QCOMPARE(attempted, dir.filePath("Док/Печать/a.pdf"));
        QVERIFY(!QFileInfo::exists(dir.filePath("Док")));
    }
};

QTEST_GUILESS_MAIN(TestKeptPrints)
#include "tst_kept_prints.moc"
