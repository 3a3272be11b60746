/*
 * Checks a settings store kept in an INI file, the numbered lists laid over its sections, and the
 * sorting of disk errors into user messages. Where the file matters, a case writes through one
 * store object, then opens another on the same path and compares, so the check speaks about the
 * file and not about values in memory. The tests share one temporary folder and one ini path;
 * several that block, damage or hand-write a file make a folder of their own instead. Table-driven
 * tests take their rows from the function of the same name ending in _data, which Qt Test calls
 * first.
 */
#include "store/numbered_list.h"
#include "store/settings_store.h"
#include "store/stale_lock.h"
#include "store/storage_fault.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kovir;

// Makes the type known to Qt's meta-type system, through which addColumn and QFETCH pass table
// cells. The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(kovir::ListVariant)

class TestStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // init() sets this to the same path before each test and each data row, but does not touch the
    // file. What one test wrote is still there for the next, so a test that needs an empty store
    // begins with fresh().
    QString ini_;

    // Deletes the file before the store is built, so nothing an earlier test left can be read. The
    // result of remove() is not looked at, since there may be no file yet.
    std::unique_ptr<SettingsStore> fresh()
    {
        QFile::remove(ini_);
        return std::make_unique<SettingsStore>(ini_);
    }
    // Opens a further store on the shared file and, unlike fresh(), leaves its contents as they
    // are.
    std::unique_ptr<SettingsStore> from_disk() const { return std::make_unique<SettingsStore>(ini_); }
    static std::unique_ptr<SettingsStore> from(const QString& ini) { return std::make_unique<SettingsStore>(ini); }
    // Opening for writing alone truncates, so the file ends up holding exactly these bytes. The
    // count is compared so that a short write counts as a failure; the file is closed when f goes
    // out of scope.
    static bool write_bytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // Rows for the three key layouts. Obs counts under "i" and names items "obs (n)" with a space,
    // whatever the section; SectionCount uses the section name both for the count and, as in
    // "alle(0)", for the items; SectionItems counts under "i" but names items after the section.
    // Indexes start at 0, so key2 belongs to the third entry.
    static void variants()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<ListVariant>("variant");
        QTest::addColumn<QString>("count_key");
        QTest::addColumn<QString>("key0");
        QTest::addColumn<QString>("key2");
        QTest::newRow("obs: db1") << "db1" << ListVariant::Obs << "i"
                                  << "obs (0)"
                                  << "obs (2)";
        QTest::newRow("section count: alle") << "alle" << ListVariant::SectionCount << "alle"
                                             << "alle(0)"
                                             << "alle(2)";
        QTest::newRow("section items: Doctor") << "Doctor" << ListVariant::SectionItems << "i"
                                               << "Doctor(0)"
                                               << "Doctor(2)";
    }

private slots:
    void init() { ini_ = dir_.filePath("kovir.ini"); }

    // The names and values are ones an INI file can't hold without care: Cyrillic, a space and
    // brackets in a key, trailing spaces, backslashes. The last two reads pin the fallback for a
    // missing key: the caller's default, or an empty string when none is given, even if the
    // section doesn't exist.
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
        // add() changes entries and count together and also writes to the store. The test never
        // calls sync() itself, yet the next block finds the list through a second store object.
        for (const char* t : {"первый", "второй", "третий"})
            QCOMPARE(list.add(entries, count, QString::fromUtf8(t)), AddOutcome::Stored);
        QCOMPARE(count, qint16(3));
        {
            auto disk = from_disk();
            QCOMPARE(disk->get_setting(section, count_key), QString("3"));
            QCOMPARE(disk->get_setting(section, key2), QString("третий"));
        }
        // Removing index 1 of three moves "третий" from index 2 to index 1 and takes the count
        // from 3 to 2.
        QVERIFY(list.remove(entries, count, 1));
        QCOMPARE(entries, QStringList({"первый", "третий"}));
        QCOMPARE(count, qint16(2));
        auto disk = from_disk();
        // The whole set of keys is compared, not just the values, so a key for index 2 left behind
        // after the renumbering would fail the test. Both lists are sorted so that the order of
        // keys in the store plays no part.
        QStringList keys = disk->keys(section);
        keys.sort();
        QStringList expected{count_key, key0, list.item_key(1)};
        expected.sort();
        QCOMPARE(keys, expected);
        QCOMPARE(disk->get_setting(section, list.item_key(1)), QString("третий"));
        QCOMPARE(disk->get_setting(section, count_key), QString("2"));
    }

    // The count is a qint16, whose largest value is 32767; one more entry would need 32768, which
    // it can't hold. A refused add must leave the entries, the count and the store as they were.
    void full_list_takes_nothing()
    {
        auto store = fresh();
        NumberedList list(*store, "db", ListVariant::Obs);
        QStringList entries;
        // These entries exist in memory only and are never saved, so any key found in the section
        // at the end could come only from the refused add.
        for (int n = 0; n < 32767; ++n)
            entries << QString::number(n);
        qint16 count = 32767;
        QCOMPARE(list.add(entries, count, "ещё"), AddOutcome::Full);
        QCOMPARE(entries.size(), 32767);
        QCOMPARE(count, qint16(32767));
        QVERIFY(store->keys("db").isEmpty());
    }

    // An emptied list still keeps its count key with the value 0. That matters because read_editor
    // treats a missing count differently from a count of zero, as absent_count_reads_by_style
    // shows.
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

    // Pins a side effect of deletion: "sav" is no item of the list, yet it is expected to be gone
    // from the section once an entry has been removed. A caller that needs such a key afterwards
    // has to save it again.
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

    // Two items are stored but no "i". read_main takes the missing count as zero and returns
    // nothing, while read_editor falls back on the count the caller passes in: 2 yields both
    // items, 0 yields none.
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

    // Each value fails as a count in its own way: not a number, below zero, above the qint16 limit
    // of 32767, and not whole.
    void bad_count_reads_as_zero_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("letters") << "abc";
        QTest::newRow("negative") << "-1";
        QTest::newRow("too large") << "40000";
        QTest::newRow("fraction") << "2.5";
    }
    // A count that is present but unusable is not handled like a missing one: read_editor ignores
    // the 5 passed in, returns nothing and sets the caller's count to 0. The item "obs (0)" is
    // stored so that an empty result can be due only to the count.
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
        // Each row ends the child process after a different write. The removal has to make at
        // least four writes for the last row to reach its kill point.
        for (int k = 1; k <= 4; ++k)
            QTest::newRow(qPrintable(QString("after write %1").arg(k))) << k;
    }
    void interrupted_remove_keeps_every_entry()
    {
        QFETCH(int, writes_before_kill);
        {
            // The scope ends this store before the fork, so the child opens the file for itself
            // and no live store object is copied into both processes.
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
            // Counts the store's writes and ends the process inside the chosen one: with 2, the
            // first call returns and the second exits. _exit runs no destructors, so nothing more
            // is flushed to the file, as with a real kill, and the child's copy of dir_ does not
            // delete the folder the parent still uses.
            store.after_write = [&] {
                if (++writes == writes_before_kill)
                    _exit(3);
            };
            NumberedList list(store, "db3", ListVariant::Obs);
            qint16 count = 0;
            QStringList entries = list.read_editor(count);
            list.remove(entries, count, 1);
            // Reached only when the removal finishes before the chosen write. The status 0 then
            // fails the parent's check for 3, so a row can't pass without the interruption having
            // happened.
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        // Tells a normal exit from death by a signal; WEXITSTATUS has a meaning only after a
        // normal exit.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 3);
        auto disk = from_disk();
        NumberedList list(*disk, "db3", ListVariant::Obs);
        // The old list must still read complete, in order and with nothing doubled, wherever the
        // removal stopped. Any change to the order of writes in remove() has to keep this true.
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
        // NotWritten differs from Full: the entry does join the list in memory, as the next line
        // checks, and only the file lacks it. A caller can't tell this from the entries alone and
        // has to look at the outcome.
        QCOMPARE(list.add(entries, count, "x"), AddOutcome::NotWritten);
        QCOMPARE(entries, QStringList{"x"});
        QVERIFY(!store.sync());
    }
    // One failed write does not make every later one fail: the folder mended, the next sync writes
    // what failed and what came since.
    void failed_write_is_tried_afresh()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("sub");
        QVERIFY(write_bytes(folder, "a plain file where the folder should be"));
        SettingsStore store(QDir(folder).filePath("kovir.ini"));
        store.save_setting("Jurnal", "пациент", "7");
        QVERIFY(!store.sync());
        // The obstacle goes and a real folder takes its place, while the store object stays the
        // same. The first value is not saved again, so finding it on disk later shows that the
        // failed sync kept it pending.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        store.save_setting("db", "obs (0)", "зуд");
        QVERIFY(store.sync());
        SettingsStore disk(QDir(folder).filePath("kovir.ini"));
        QCOMPARE(disk.get_setting("Jurnal", "пациент"), QString("7"));
        QCOMPARE(disk.get_setting("db", "obs (0)"), QString("зуд"));
        QCOMPARE(store.get_setting("Jurnal", "пациент"), QString("7"));
    }

    // A value typed into the file by hand is read whole, as written, where QSettings alone would
    // read a list (an unquoted comma) or stop at a comment (an unquoted semicolon).
    void hand_written_values_read_whole_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("a comma") << QByteArray("sab(0)=корь, краснуха") << "корь, краснуха";
        QTest::newRow("two commas") << QByteArray("sab(0)=корь,краснуха,  ветрянка") << "корь,краснуха,  ветрянка";
        QTest::newRow("a semicolon") << QByteArray("sab(0)=корь;краснуха") << "корь;краснуха";
        QTest::newRow("a spaced semicolon") << QByteArray("sab(0)=корь ; краснуха") << "корь ; краснуха";
        // Spaces around the equals sign and at the end are cut, as is the carriage return of a
        // CRLF line. Spaces inside the value stay, as the two after the second comma in the row
        // "two commas" show.
        QTest::newRow("spaces around") << QByteArray("sab(0) =  корь, краснуха  \r") << "корь, краснуха";
        // Quotes are taken off only when they enclose the whole value. Here they cover one word,
        // so they stay as part of the text; in the next row they enclose everything and vanish.
        QTest::newRow("quoted in part") << QByteArray("sab(0)=\"корь\", краснуха") << "\"корь\", краснуха";
        QTest::newRow("quoted whole, as the store writes")
            << QByteArray("sab(0)=\"корь, краснуха\"") << "корь, краснуха";
        QTest::newRow("plain") << QByteArray("sab(0)=корь") << "корь";
    }
    void hand_written_values_read_whole()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, value);
        // A file of its own: QSettings takes a file of the same size and time for the one it read.
        QTemporaryDir dir;
        const QString ini = dir.filePath("kovir.ini");
        // The tested line stands between other keys and a second section, so the reads below also
        // show that an odd value does not disturb what follows it. The Settings value has an
        // unquoted comma too, in a section that holds no list.
        QVERIFY(write_bytes(ini, "[sab]\nsab=1\n" + line + "\n\n[Settings]\ndata_dir=/mnt/отделение, корпус 2\n"));
        auto store = from(ini);
        QCOMPARE(store->get_setting("sab", "sab(0)"), value);
        QCOMPARE(store->get_setting("Settings", "data_dir"), QString("/mnt/отделение, корпус 2"));
        qint16 count = 0;
        QCOMPARE(NumberedList(*store, "sab", ListVariant::SectionCount).read_editor(count), QStringList{value});
    }

    // Deleting another entry writes the hand-typed one back whole, in the store's own form; a value
    // written over a hand-typed one reads as written at once.
    void hand_written_entry_survives_a_deletion()
    {
        // Index 1 is the entry to be removed. The entry with the comma keeps its place and the one
        // with the semicolon moves from index 2 to index 1, so both an unmoved and a renumbered
        // hand-typed value are checked.
        QVERIFY(write_bytes(ini_, "[sab]\nsab=3\nsab(0)=корь, краснуха\nsab(1)=ветрянка\nsab(2)=корь;краснуха\n"));
        auto store = from_disk();
        NumberedList list(*store, "sab", ListVariant::SectionCount);
        qint16 count = 0;
        QStringList entries = list.read_editor(count);
        QVERIFY(list.remove(entries, count, 1));
        QCOMPARE(entries, QStringList({"корь, краснуха", "корь;краснуха"}));
        QCOMPARE(from_disk()->get_setting("sab", "sab(0)"), QString("корь, краснуха"));
        QCOMPARE(from_disk()->get_setting("sab", "sab(1)"), QString("корь;краснуха"));

        QTemporaryDir dir;
        const QString other_ini = dir.filePath("kovir.ini");
        QVERIFY(write_bytes(other_ini, "[sab]\nsab(0)=корь, краснуха\n"));
        auto again = from(other_ini);
        // No sync() comes between saving and reading, so the new value must win over the text
        // already read from the file. The same holds after delete_section: the default has to come
        // back, not the old hand-typed text, and a later save must show again.
        again->save_setting("sab", "sab(0)", "оспа");
        QCOMPARE(again->get_setting("sab", "sab(0)"), QString("оспа"));
        again->delete_section("sab");
        QCOMPARE(again->get_setting("sab", "sab(0)", "нет"), QString("нет"));
        again->save_setting("sab", "sab(0)", "корь");
        QCOMPARE(again->get_setting("sab", "sab(0)"), QString("корь"));
    }

    // The store writes as QSettings always has: values with commas and semicolons quoted.
    void own_writing_stays_as_it_was()
    {
        // Each value strains the INI syntax differently: separators, outer spaces, quotes, a
        // backslash, a line break, an equals sign, and a leading @, which QSettings uses to mark
        // encoded types. "просто" is the plain case.
        const QStringList values{"корь, краснуха",
                                 "a;b",
                                 " пробелы ",
                                 "просто",
                                 "кавычка \" и запятая, ",
                                 "обратная \\ черта; ",
                                 "строка\nвторая, ещё",
                                 "@начало, конец",
                                 "=;=",
                                 "\"a\", b"};
        {
            auto store = fresh();
            for (int n = 0; n < values.size(); ++n)
                store->save_setting("sab", QStringLiteral("sab(%1)").arg(n), values.at(n));
            QVERIFY(store->sync());
        }
        QTemporaryDir dir;
        const QString plain_ini = dir.filePath("plain.ini");
        {
            // The reference file is written by QSettings itself with the same keys, values and
            // order. The scope matters: its destructor writes the data out before the file is read
            // below.
            QSettings plain(plain_ini, QSettings::IniFormat);
            for (int n = 0; n < values.size(); ++n)
                plain.setValue(QStringLiteral("sab/sab(%1)").arg(n), values.at(n));
        }
        QFile mine(ini_), theirs(plain_ini);
        QVERIFY(mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
        const QByteArray written = mine.readAll();
        // The comparison is byte for byte, so any difference in quoting, escaping, order or line
        // ends fails. The line after it also pins that Cyrillic values are written as plain UTF-8
        // inside quotes, not as escapes.
        QCOMPARE(written, theirs.readAll());
        QVERIFY(written.contains("\"корь, краснуха\""));
        auto disk = from_disk();
        for (int n = 0; n < values.size(); ++n)
            QCOMPARE(disk->get_setting("sab", QStringLiteral("sab(%1)").arg(n)), values.at(n));
    }

    // Another copy holding the store's lock is waited for a few seconds, not for ever; then the
    // write is refused with a message naming the lock, and goes through once the lock is free.
    void lock_of_a_live_copy_data()
    {
        QTest::addColumn<int>("held_ms");
        // 300 ms is well inside the store's waiting time, so the write should go through after a
        // short wait. The -1 in the other row means that the lock is not let go while sync()
        // waits.
        QTest::newRow("let go meanwhile") << 300;
        QTest::newRow("held on") << -1;
    }
    void lock_of_a_live_copy()
    {
        QFETCH(int, held_ms);
        auto store = fresh();
        const QString lock_path = ini_ + ".lock";
        auto live = std::make_unique<QLockFile>(lock_path);
        // The zero timeout means no waiting: the lock must be free at this point, and from here on
        // it is held against the store.
        QVERIFY(live->tryLock(0));
        std::thread letting_go;
        if (held_ms >= 0)
            letting_go = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(held_ms));
                live->unlock();
            });
        store->save_setting("Jurnal", "пациент", "7");
        QElapsedTimer timer;
        timer.start();
        const bool written = store->sync();
        const qint64 waited = timer.elapsed();
        // The thread is joined before the first check that follows its start. A failed QVERIFY
        // returns from the function, and destroying a std::thread that is still joinable ends the
        // whole program.
        if (letting_go.joinable())
            letting_go.join();
        QVERIFY2(waited < 10000, qPrintable(QString::number(waited)));
        if (held_ms >= 0) {
            QVERIFY(written);
        } else {
            QVERIFY(!written);
            // A refusal may come only after the full waiting time, while the check above caps the
            // wait at ten seconds in both rows.
            QVERIFY2(waited >= kLockWaitMs, qPrintable(QString::number(waited)));
            // The time in the message is the lock file's modification time, so it has to be read
            // while the lock still exists, before the unlock below.
            const QString since = QFileInfo(lock_path).lastModified().toString("dd.MM.yyyy hh:mm:ss");
            const QString file = QDir::toNativeSeparators(ini_);
            QCOMPARE(store_write_error_text(*store),
                     "Не удалось сохранить настройки в файл " + file + ": его с " + since
                         + " занимает другая копия программы (файл блокировки " + file
                         + ".lock). Повторите немного позже.");
            live->unlock();
            // The value is not saved again: the refused write must have stayed pending and go out
            // with this sync.
            QVERIFY(store->sync());
        }
        QCOMPARE(from_disk()->get_setting("Jurnal", "пациент"), QString("7"));
    }

    // A line the INI reader refuses: at start a copy of the file is kept beside it, the user is
    // told once, what could be read is kept and writes work again.
    void damaged_file_is_kept_and_mended_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        // The sound part has an encoded Cyrillic key, an encoded space and brackets, and a quoted
        // value with trailing spaces. The rows put the damage before or after it, so its values
        // must survive in both cases.
        const QByteArray good
            = "[Jurnal]\n%U043F%U0430%U0446%U0438%U0435%U043D%U0442=41\n\n[db]\ni=1\nobs%20%280%29=\"RW  \"\n";
        QTest::newRow("a line without =") << good + "noequals\n";
        QTest::newRow("a byte-order mark") << "\xEF\xBB\xBF" + good;
        QTest::newRow("a lone [") << "[\n" + good;
        QTest::newRow("truncated in a section name") << good + "[Setti";
        QTest::newRow("truncated in a key") << good + "[Settings]\nMainLe";
    }
    void damaged_file_is_kept_and_mended()
    {
        QFETCH(QByteArray, damaged);
        QTemporaryDir dir;
        const QString ini = dir.filePath("kovir.ini");
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        SettingsStore store(ini);
        const std::optional<QString> message = store.prepare_at_start();
        const QStringList copies = QDir(dir.path()).entryList({"kovir.ini.damaged-*"}, QDir::Files);
        // Exactly one copy is needed before copies.first() is used; a failed check leaves the
        // function here. The check on message below likewise guards the dereference that follows
        // it.
        QCOMPARE(copies.size(), 1);
        const QString copy = dir.filePath(copies.first());
        QVERIFY(QRegularExpression("^kovir\\.ini\\.damaged-\\d{8}-\\d{6}$").match(copies.first()).hasMatch());
        QVERIFY(message);
        QCOMPARE(*message,
                 "Файл настроек " + QDir::toNativeSeparators(ini) + " был повреждён. Его копия сохранена в файле "
                     + QDir::toNativeSeparators(copy)
                     + ". Программа продолжает работу с теми настройками, которые удалось прочитать.");
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The copy must hold the damaged bytes unchanged, so that whatever the reader could not
        // use can still be recovered by hand.
        QCOMPARE(kept.readAll(), damaged);

        QCOMPARE(store.get_setting("Jurnal", "пациент"), QString("41"));
        QCOMPARE(store.get_setting("db", "obs (0)"), QString("RW  "));
        store.save_setting("db", "i", "2");
        QVERIFY(store.sync());
        auto disk = from(ini);
        QCOMPARE(disk->get_setting("Jurnal", "пациент"), QString("41"));
        QCOMPARE(disk->get_setting("db", "i"), QString("2"));
        QVERIFY(!disk->prepare_at_start()); // told once: the file is sound now
        // The second start found a sound file, so it must not have added another copy.
        QCOMPARE(QDir(dir.path()).entryList({"kovir.ini.damaged-*"}, QDir::Files).size(), 1);
    }

    // With a sound file there is no message and nothing may be left beside it; the pattern
    // "kovir.ini.*" would also show a lock or temporary file. A missing file is not damage either:
    // it gives no message and is not created.
    void sound_file_is_left_alone()
    {
        auto store = fresh();
        store->save_setting("Jurnal", "пациент", "7");
        QVERIFY(store->sync());
        auto again = from_disk();
        QVERIFY(!again->prepare_at_start());
        QCOMPARE(again->get_setting("Jurnal", "пациент"), QString("7"));
        QCOMPARE(QDir(dir_.path()).entryList({"kovir.ini.*"}, QDir::Files), QStringList());
        SettingsStore none(dir_.filePath("absent.ini"));
        QVERIFY(!none.prepare_at_start());
        QVERIFY(!QFile::exists(dir_.filePath("absent.ini")));
    }

    // What a killed run leaves beside the file goes once the next run is up; what another copy may
    // be writing right now stays.
    void leftovers_of_a_killed_run_go_at_start()
    {
        auto store = fresh();
        store->save_setting("Jurnal", "пациент", "7");
        QVERIFY(store->sync());
        // The names to be cleared are the ini name plus a dot and six letters or digits. The names
        // below must stay: a kept damaged copy, a suffix of only four characters, and a file that
        // belongs to another ini.
        const QStringList leftovers{"kovir.ini.AbC123", "kovir.ini.x9Y8z7"};
        const QStringList others{"kovir.ini.damaged-20240101-101010", "kovir.ini.Ab12", "other.ini.AbC123"};
        for (const QString& name : leftovers + others)
            QVERIFY(write_bytes(dir_.filePath(name), "[Jurnal]\n"));
        QVERIFY(write_bytes(dir_.filePath("kovir.ini.lock"), ""));
        QFile lock(dir_.filePath("kovir.ini.lock"));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
        lock.close();

        {
            // Another copy writing the store holds its lock: nothing is touched.
            QFile::remove(dir_.filePath("kovir.ini.lock"));
            // The lock is held until the end of this block, where the destructor releases it.
            // Until then clear_leftovers must do nothing, even to names that match.
            QLockFile live(dir_.filePath("kovir.ini.lock"));
            QVERIFY(live.tryLock(0));
            auto other = from_disk();
            other->clear_leftovers();
            for (const QString& name : leftovers)
                QVERIFY(QFile::exists(dir_.filePath(name)));
        }
        // An empty lock file dated five seconds back stands for one left by a killed run. It must
        // not stop the clearing and must itself be gone at the end, since the expected list has no
        // lock file.
        QVERIFY(write_bytes(dir_.filePath("kovir.ini.lock"), ""));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
        lock.close();
        auto next = from_disk();
        next->clear_leftovers();
        QStringList expected = others + QStringList{"kovir.ini"};
        expected.sort();
        // Hidden files are listed as well, and the whole folder is compared, so both a leftover
        // that stayed and a file wrongly removed would show.
        QStringList found = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        QCOMPARE(found, expected);
        QCOMPARE(next->get_setting("Jurnal", "пациент"), QString("7"));
        // dir_ is shared by the tests, so files that clear_leftovers rightly keep have to be
        // removed here.
        for (const QString& name : others)
            QFile::remove(dir_.filePath(name));
    }

    // The counter read back from the file itself sees another copy's write at once and leaves no
    // copy of the store in the temporary folder.
    void value_on_disk_without_a_copy()
    {
        QTemporaryDir tmp;
        const QByteArray old_tmpdir = qgetenv("TMPDIR");
        // Points the temporary folder at an empty one, so that any copy of the store left there
        // can be seen at the end.
        qputenv("TMPDIR", tmp.path().toUtf8());
        auto mine = fresh();
        mine->save_setting("Jurnal", "пациент", "7");
        QVERIFY(mine->sync());
        auto other = from_disk();
        // From 10 on every value has the same length and the writes follow each other closely, so
        // a reader that judged by file size and time could miss a change. mine is never synced
        // inside the loop, so the new value has to come from the file.
        for (int n = 8; n < 40; ++n) {
            other->save_setting("Jurnal", "пациент", QString::number(n));
            QVERIFY(other->sync());
            QCOMPARE(mine->get_setting_on_disk("Jurnal", "пациент"), QString::number(n));
        }
        other->save_setting("db", "obs (0)", "a, b");
        QVERIFY(other->sync());
        // setting_on_disk returns an empty optional for a missing key, whereas get_setting_on_disk
        // returns the caller's default. The value with a comma comes back without the quotes it is
        // stored in.
        QCOMPARE(mine->setting_on_disk("db", "obs (0)"), std::optional<QString>("a, b"));
        QCOMPARE(mine->setting_on_disk("Jurnal", "absent"), std::optional<QString>());
        QCOMPARE(mine->get_setting_on_disk("nosection", "absent", "0"), QString("0"));
        // A null array means the variable was not set at all, so it is unset again instead of
        // being left as an empty string.
        if (old_tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", old_tmpdir);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void storage_faults_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("known");
        QTest::addColumn<quint64>("free_blocks");
        QTest::addColumn<quint64>("total_inodes");
        QTest::addColumn<quint64>("free_inodes");
        QTest::addColumn<int>("fault");
        // The expected faults are stored as int, so the enum needs no meta-type declaration of its
        // own to serve as a column.
        const int other = int(StorageFault::Other), full = int(StorageFault::DiskFull),
                  inodes = int(StorageFault::NoInodes), too_long = int(StorageFault::NameTooLong);
        QTest::newRow("ENOSPC with inodes to spare")
            << ENOSPC << true << quint64(0) << quint64(100) << quint64(5) << full;
        // ENOSPC covers both lack of space and lack of inodes, and the folder's figures decide: 0
        // free of 100 inodes means NoInodes, even with 900 blocks free. With an unknown folder, as
        // in the next row, it counts as a full disk.
        QTest::newRow("ENOSPC, no inodes left")
            << ENOSPC << true << quint64(900) << quint64(100) << quint64(0) << inodes;
        QTest::newRow("ENOSPC, folder unknown") << ENOSPC << false << quint64(0) << quint64(0) << quint64(0) << full;
        QTest::newRow("quota") << EDQUOT << true << quint64(10) << quint64(100) << quint64(5) << full;
        // A total of 0 inodes means that the file system states no limit, so 0 free says nothing
        // and the fault stays DiskFull.
        QTest::newRow("ENOSPC, no inode limit") << ENOSPC << true << quint64(0) << quint64(0) << quint64(0) << full;
        QTest::newRow("name too long") << ENAMETOOLONG << true << quint64(10) << quint64(100) << quint64(5) << too_long;
        // With no error code the folder's figures alone decide: no free blocks gives DiskFull, and
        // 10 free blocks with 0 of 100 inodes gives NoInodes.
        QTest::newRow("errno lost, no blocks") << 0 << true << quint64(0) << quint64(100) << quint64(5) << full;
        QTest::newRow("errno lost, no inodes") << 0 << true << quint64(10) << quint64(100) << quint64(0) << inodes;
        QTest::newRow("no rights") << EACCES << true << quint64(10) << quint64(100) << quint64(5) << other;
        QTest::newRow("no folder") << ENOENT << false << quint64(0) << quint64(0) << quint64(0) << other;
    }
    void storage_faults()
    {
        QFETCH(int, err);
        QFETCH(bool, known);
        QFETCH(quint64, free_blocks);
        QFETCH(quint64, total_inodes);
        QFETCH(quint64, free_inodes);
        QFETCH(int, fault);
        FolderRoom room;
        room.known = known;
        room.free_blocks = free_blocks;
        room.total_inodes = total_inodes;
        room.free_inodes = free_inodes;
        QCOMPARE(int(classify_storage_fault(err, room)), fault);
    }

    // The action is a verb phrase set into the sentence after "Не удалось", so callers must pass
    // it in the infinitive and without a full stop. Other yields an empty string, which leaves the
    // caller to supply its own wording.
    void storage_fault_texts()
    {
        const QString action = "записать в журнал /д/Журнал.txt";
        QCOMPARE(
            storage_fault_text(StorageFault::DiskFull, action),
            QString("Не удалось записать в журнал /д/Журнал.txt: на диске нет свободного места. Освободите место на "
                    "диске и повторите."));
        QCOMPARE(
            storage_fault_text(StorageFault::NoInodes, action),
            QString(
                "Не удалось записать в журнал /д/Журнал.txt: на диске не осталось места для новых файлов "
                "(исчерпаны индексные дескрипторы), хотя свободное место может быть. Удалите ненужные файлы и повторите."));
        QCOMPARE(storage_fault_text(StorageFault::NameTooLong, action),
                 QString("Не удалось записать в журнал /д/Журнал.txt: имя файла или путь к нему слишком длинные. "
                         "Перенесите программу в папку с более коротким путём и повторите."));
        QCOMPARE(storage_fault_text(StorageFault::Other, action), QString());
    }
    // The extreme case of damage: no line yields a setting. The copy and the message are still
    // expected, and the store must then be able to write a file that the next start accepts as
    // sound.
    void damaged_file_with_nothing_readable()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("kovir.ini");
        QVERIFY(write_bytes(ini, "[\nnoequals\n"));
        SettingsStore store(ini);
        QVERIFY(store.prepare_at_start());
        QCOMPARE(QDir(dir.path()).entryList({"kovir.ini.damaged-*"}, QDir::Files).size(), 1);
        store.save_setting("Jurnal", "пациент", "1");
        QVERIFY(store.sync());
        auto disk = from(ini);
        QVERIFY(!disk->prepare_at_start());
        QCOMPARE(disk->get_setting("Jurnal", "пациент"), QString("1"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output has to be
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
