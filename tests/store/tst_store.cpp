#include "store/numbered_list.h"
#include "store/settings_store.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace kovir;

Q_DECLARE_METATYPE(kovir::ListVariant)

class TestStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString ini_;

    std::unique_ptr<SettingsStore> fresh()
    {
        QFile::remove(ini_);
        return std::make_unique<SettingsStore>(ini_);
    }
    std::unique_ptr<SettingsStore> from_disk() const { return std::make_unique<SettingsStore>(ini_); }

    static void variants()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<ListVariant>("variant");
        QTest::addColumn<QString>("count_key");
        QTest::addColumn<QString>("key0");
        QTest::addColumn<QString>("key2");
        QTest::newRow("obs: db1") << "db1" << ListVariant::Obs << "i" << "obs (0)" << "obs (2)";
        QTest::newRow("section count: alle") << "alle" << ListVariant::SectionCount << "alle" << "alle(0)" << "alle(2)";
        QTest::newRow("section items: Doctor") << "Doctor" << ListVariant::SectionItems << "i" << "Doctor(0)" << "Doctor(2)";
    }

private slots:
    void init() { ini_ = dir_.filePath("kovir.ini"); }

    void names_round_trip_exactly()
    {
        auto store = fresh();
        store->save_setting("Jurnal", "пациент", "7");
        store->save_setting("db", "obs (12)", "RW  ");
        store->save_setting("blk(1)", "img_path", "C:\\картинки\\a b.png");
        QVERIFY(store->sync());
        auto disk = from_disk();
        QCOMPARE(disk->get_setting("Jurnal", "пациент"), QString("7"));
        QCOMPARE(disk->get_setting("db", "obs (12)"), QString("RW  "));
        QCOMPARE(disk->get_setting("blk(1)", "img_path"), QString("C:\\картинки\\a b.png"));
        QCOMPARE(disk->get_setting("db", "absent", "5"), QString("5"));
        QCOMPARE(disk->get_setting("nosection", "absent"), QString());
    }

    void add_and_remove_renumber_data() { variants(); }
    void add_and_remove_renumber()
    {
        QFETCH(QString, section);
        QFETCH(ListVariant, variant);
        QFETCH(QString, count_key);
        QFETCH(QString, key0);
        QFETCH(QString, key2);
        auto store = fresh();
        NumberedList list(*store, section, variant);
        QCOMPARE(list.count_key(), count_key);
        QCOMPARE(list.item_key(0), key0);
        QStringList entries;
        qint16 count = 0;
        for (const char* t : {"первый", "второй", "третий"})
            QCOMPARE(list.add(entries, count, QString::fromUtf8(t)), AddOutcome::Stored);
        QCOMPARE(count, qint16(3));
        {
            auto disk = from_disk();
            QCOMPARE(disk->get_setting(section, count_key), QString("3"));
            QCOMPARE(disk->get_setting(section, key2), QString("третий"));
        }
        QVERIFY(list.remove(entries, count, 1));
        QCOMPARE(entries, QStringList({"первый", "третий"}));
        QCOMPARE(count, qint16(2));
        auto disk = from_disk();
        QStringList keys = disk->keys(section);
        keys.sort();
        QStringList expected{count_key, key0, list.item_key(1)};
        expected.sort();
        QCOMPARE(keys, expected);
        QCOMPARE(disk->get_setting(section, list.item_key(1)), QString("третий"));
        QCOMPARE(disk->get_setting(section, count_key), QString("2"));
    }

    void full_list_takes_nothing()
    {
        auto store = fresh();
        NumberedList list(*store, "db", ListVariant::Obs);
        QStringList entries;
        for (int n = 0; n < 32767; ++n)
            entries << QString::number(n);
        qint16 count = 32767;
        QCOMPARE(list.add(entries, count, "ещё"), AddOutcome::Full);
        QCOMPARE(entries.size(), 32767);
        QCOMPARE(count, qint16(32767));
        QVERIFY(store->keys("db").isEmpty());
    }

    void removing_only_entry_leaves_count_zero()
    {
        auto store = fresh();
        NumberedList list(*store, "db5", ListVariant::Obs);
        QStringList entries;
        qint16 count = 0;
        QCOMPARE(list.add(entries, count, "одно"), AddOutcome::Stored);
        QVERIFY(list.remove(entries, count, 0));
        QVERIFY(entries.isEmpty());
        auto disk = from_disk();
        QCOMPARE(disk->keys("db5"), QStringList{"i"});
        QCOMPARE(disk->get_setting("db5", "i"), QString("0"));
    }

    void removing_doctor_drops_other_keys_of_section()
    {
        auto store = fresh();
        store->save_setting("Doctor", "sav", "Заведующий");
        NumberedList list(*store, "Doctor", ListVariant::SectionItems);
        QStringList entries;
        qint16 count = 0;
        QCOMPARE(list.add(entries, count, "Иванов"), AddOutcome::Stored);
        QVERIFY(list.remove(entries, count, 0));
        QVERIFY(!from_disk()->has_key("Doctor", "sav"));
    }

    void absent_count_reads_by_style()
    {
        auto store = fresh();
        store->save_setting("db2", "obs (0)", "a");
        store->save_setting("db2", "obs (1)", "b");
        NumberedList list(*store, "db2", ListVariant::Obs);
        QVERIFY(list.read_main().isEmpty());
        qint16 count = 2; // the count the dialog held when last open
        QCOMPARE(list.read_editor(count), QStringList({"a", "b"}));
        qint16 first = 0;
        QVERIFY(list.read_editor(first).isEmpty());
    }

    void bad_count_reads_as_zero_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("letters") << "abc";
        QTest::newRow("negative") << "-1";
        QTest::newRow("too large") << "40000";
        QTest::newRow("fraction") << "2.5";
    }
    void bad_count_reads_as_zero()
    {
        QFETCH(QString, stored);
        auto store = fresh();
        store->save_setting("db4", "i", stored);
        store->save_setting("db4", "obs (0)", "a");
        NumberedList list(*store, "db4", ListVariant::Obs);
        QVERIFY(list.read_main().isEmpty());
        qint16 count = 5;
        QVERIFY(list.read_editor(count).isEmpty());
        QCOMPARE(count, qint16(0));
        QCOMPARE(store->get_setting("db4", "i"), stored); // reading changes nothing
    }

    // A process killed between the steps of a deletion leaves every entry on disk.
    void interrupted_remove_keeps_every_entry_data()
    {
        QTest::addColumn<int>("writes_before_kill");
        for (int k = 1; k <= 4; ++k)
            QTest::newRow(qPrintable(QString("after write %1").arg(k))) << k;
    }
    void interrupted_remove_keeps_every_entry()
    {
        QFETCH(int, writes_before_kill);
        {
            auto store = fresh();
            NumberedList list(*store, "db3", ListVariant::Obs);
            QStringList entries;
            qint16 count = 0;
            for (const char* t : {"a", "b", "c"})
                QCOMPARE(list.add(entries, count, t), AddOutcome::Stored);
        }
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            SettingsStore store(ini_);
            int writes = 0;
            store.after_write = [&] {
                if (++writes == writes_before_kill)
                    _exit(3);
            };
            NumberedList list(store, "db3", ListVariant::Obs);
            qint16 count = 0;
            QStringList entries = list.read_editor(count);
            list.remove(entries, count, 1);
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 3);
        auto disk = from_disk();
        NumberedList list(*disk, "db3", ListVariant::Obs);
        QCOMPARE(list.read_main(), QStringList({"a", "b", "c"}));
    }

    // A plain file where the store's folder should be: no write can succeed, whatever the rights.
    void unwritable_store_reports_failure()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath("sub");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SettingsStore store(QDir(blocker).filePath("kovir.ini"));
        NumberedList list(store, "db", ListVariant::Obs);
        QStringList entries;
        qint16 count = 0;
        QCOMPARE(list.add(entries, count, "x"), AddOutcome::NotWritten);
        QCOMPARE(entries, QStringList{"x"});
        QVERIFY(!store.sync());
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
