/*
 * Checks the text and file helpers down to the byte: CP1251 encoding, splitting into lines,
 * cleaning of control characters, atomic replacement, appending, permissions and error reports.
 * The conversions are table-driven: a slot ending in _data fills the rows, and Qt Test runs the
 * slot of the same name without that ending once per row. The file tests write through the helpers
 * and read the result back raw, so a mistake in read_lines() cannot hide one in writing.
 */
#include "records/text_file.h"
#include "store/atomic_file.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovir;

// Qt Test runs all slots on one object, so dir_ and the files in it outlive a single slot. Slots
// that share it use different file names; a new one must do the same or make its own folder.
class TestTextFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // The marker keeps a file that cannot be opened apart from an empty one.
    QByteArray bytes_of(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cyrillic") << "Журнал ёЁ №" << QByteArray("\xC6\xF3\xF0\xED\xE0\xEB \xB8\xA8 \xB9");
        QTest::newRow("latin c") << "c 01" << QByteArray("c 01");
        // One question mark stands for one character, not one UTF-16 unit: the emoji is a
        // surrogate pair, yet gives a single "?".
        QTest::newRow("outside the code page") << "a\u03A9b\U0001F600c" << QByteArray("a?b?c");
        QTest::newRow("empty") << "" << QByteArray();
        // Half a pair still gives its own "?", and the letter after it must not be swallowed as if
        // it were the other half.
        QTest::newRow("a lone high surrogate at the end") << QString("ab") + QChar(0xD83D) << QByteArray("ab?");
        QTest::newRow("a lone high surrogate inside") << QString("a") + QChar(0xD83D) + "b" << QByteArray("a?b");
        QTest::newRow("a lone low surrogate") << QString("a") + QChar(0xDE00) + "b" << QByteArray("a?b");
        QTest::newRow("only a lone high surrogate") << QString(QChar(0xD83D)) << QByteArray("?");
    }
    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encode_cp1251(text), bytes);
    }

    // Holds because every character here exists in CP1251; one outside it would come back as "?".
    void decode_round_trip()
    {
        const QString text = "Журнал дерматологического отделения ёЁ №";
        QCOMPARE(decode_cp1251(encode_cp1251(text)), text);
    }

    // CR LF ends a line rather than parting two, so "abc\r\n" is one line with no empty one after
    // it, and an empty text has no lines.
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("one line, no end") << "abc" << QStringList{"abc"};
        QTest::newRow("one line") << "abc\r\n" << QStringList{"abc"};
        QTest::newRow("empty lines") << "\r\n\r\nx\r\n" << QStringList{"", "", "x"};
        QTest::newRow("lone LF stays in line") << "a\nb\r\n" << QStringList{"a\nb"};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(split_lines(text), lines);
    }

    // An empty line still gets its CR LF, so split_lines() would give both lines back.
    void encode_lines_ends_each_with_crlf() { QCOMPARE(encode_lines({"", "Я"}), QByteArray("\r\n\xDF\r\n")); }

    void replace_and_append()
    {
        const QString path = dir_.filePath("Прот.txt");
        QString error;
        QVERIFY(write_file_atomically(path, {"first long content"}, Durability::Synced));
        // Shorter than the 18 bytes it replaces, so a leftover tail would show. The pieces are
        // joined with nothing between them, and an empty piece adds nothing.
        QVERIFY(write_file_atomically(path, {"sec", "", "ond"}, Durability::Replaced));
        QCOMPARE(bytes_of(path), QByteArray("second"));
        // append_to_file() adds no line end of its own; the text brings the CR LF that parts it
        // from "second".
        QVERIFY(append_to_file(path, "\r\nmore", &error));
        QCOMPARE(bytes_of(path), QByteArray("second\r\nmore"));
        const auto lines = read_lines(path, &error);
        QVERIFY(lines.has_value());
        QCOMPARE(*lines, QStringList({"second", "more"}));
    }

    // What the program writes is never readable by every account: the user's own files by him
    // alone, the department's by its group too, whatever the file replaced or the umask allowed.
    void files_are_never_readable_by_every_account()
    {
        constexpr auto others = QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        constexpr auto group = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
        const QString own = dir_.filePath("own.draft");
        {
            QFile f(own);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("open to all"), qint64(11));
        }
        // Opened wider on purpose: the next write must not take its rights over from the file it
        // replaces. With no Readers given, the result is for the owner alone.
        QVERIFY(QFile::setPermissions(own, QFile::permissions(own) | QFile::ReadOther | QFile::ReadGroup));
        QVERIFY(write_file_atomically(own, {"mine"}, Durability::Replaced));
        QCOMPARE(QFile::permissions(own) & (others | group), QFile::Permissions());

        const QString shared = dir_.filePath("Иванов 01_02_2026.txt");
        QVERIFY(write_file_atomically(shared, {"протокол"}, Durability::Synced, nullptr, Readers::OwnerAndGroup));
        QCOMPARE(QFile::permissions(shared) & (others | group), QFile::ReadGroup | QFile::WriteGroup);

        const QString journal = dir_.filePath("Журнал.txt");
        QString error;
        // The journal does not exist yet, so this checks the rights append_to_file() gives to a
        // file it creates.
        QVERIFY(append_to_file(journal, "1\r\n", &error));
        QCOMPARE(QFile::permissions(journal) & (others | group), QFile::ReadGroup | QFile::WriteGroup);

        const QString folders = dir_.filePath("Док/Прот");
        QVERIFY(make_folders(folders, Readers::OwnerAndGroup));
        // The folder made on the way gets the same rights as the last one. Unlike a file, a folder
        // needs the execute bit, or the group could not enter it.
        for (const QString& made : {dir_.filePath("Док"), folders})
            QCOMPARE(QFile::permissions(made) & (others | group), group);
        QVERIFY(make_folders(dir_.filePath("drafts"), Readers::Owner));
        QCOMPARE(QFile::permissions(dir_.filePath("drafts")) & (others | group), QFile::Permissions());
    }

    // An atomic file given up, by its owner's end or by cancel(), leaves the old file whole and
    // no temporary beside it; only commit() replaces it.
    void unfinished_write_changes_nothing()
    {
        // A folder of its own, because the checks below list everything in it.
        QTemporaryDir dir;
        const QString path = dir.filePath("Иванов 01_02_2026.txt");
        QVERIFY(write_file_atomically(path, {"old"}, Durability::Synced));
        {
            AtomicFile file(path, Durability::Synced);
            QVERIFY(file.open());
            QVERIFY(file.write("new, never committed"));
            // Until commit() a reader of the path still sees the old content.
            QCOMPARE(bytes_of(path), QByteArray("old"));
        }
        AtomicFile cancelled(path, Durability::Replaced);
        QVERIFY(cancelled.open());
        QVERIFY(cancelled.write("new"));
        cancelled.cancel();
        // A cancelled file stays cancelled: a later commit() reports failure instead of replacing
        // anything.
        QVERIFY(!cancelled.commit());
        QCOMPARE(bytes_of(path), QByteArray("old"));
        // The cancelled object is still alive here, so it is cancel() and not the destructor that
        // must have removed the temporary. Hidden files are listed too, in case its name begins
        // with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Иванов 01_02_2026.txt"});

        AtomicFile device_writer(path, Durability::Synced);
        QVERIFY(device_writer.open());
        // Writing through device() ends up in the same pending file as write() and needs the same
        // commit().
        QCOMPARE(device_writer.device().write("through the device"), qint64(18));
        QVERIFY(device_writer.commit());
        QCOMPARE(bytes_of(path), QByteArray("through the device"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Иванов 01_02_2026.txt"});
    }

    void failures_are_reported()
    {
        // The parent folder "нет" does not exist and the helpers must not create it, hence ENOENT.
        const QString path = dir_.filePath("нет/файл.txt");
        QString error;
        FileError failure;
        QVERIFY(!write_file_atomically(path, {"x"}, Durability::Synced, &failure));
        QVERIFY(!failure.text.isEmpty());
        QCOMPARE(failure.error_number, ENOENT);
        error.clear();
        QVERIFY(!append_to_file(path, "x", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!read_lines(path, &error).has_value());
        QVERIFY(!QFile::exists(path));
        QVERIFY(!sync_folder(dir_.filePath("нет"), &failure));
        QCOMPARE(failure.error_number, ENOENT);
        QVERIFY(sync_folder(dir_.path()));
    }
    void one_line_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain text stays") << "Иванов И.И. ёЁ №"
                                          << "Иванов И.И. ёЁ №";
        // Each control character becomes one space, so CR LF leaves two and the length of the text
        // stays the same.
        QTest::newRow("CR LF, CR, LF, TAB") << "a\r\nb\rc\nd\te"
                                            << "a  b c d e";
        // NUL is added as a QChar because a literal would end there. The literals are split
        // because "\x1bc" would be read as one longer hex escape.
        QTest::newRow("NUL, ESC, DEL") << QString("a") + QChar(0)
                + "b\x1b"
                  "c\x7f"
                                       << "a b c ";
        QTest::newRow("C1 controls") << QString("a") + QChar(0x85) + QChar(0x9F) << "a  ";
        QTest::newRow("a lone high surrogate") << QString("a") + QChar(0xD83D) + "b"
                                               << "a?b";
        QTest::newRow("a lone low surrogate") << QString(QChar(0xDE00)) + "b"
                                              << "?b";
        // A whole pair is kept, unlike in encode_cp1251(), where it becomes "?".
        QTest::newRow("a pair stays") << QString::fromUtf8("a😀b") << QString::fromUtf8("a😀b");
        QTest::newRow("high at the end") << QString("a") + QChar(0xD83D) << "a?";
    }
    void one_line()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        // The slot has the same name and hides the function, so the namespace must be spelled out.
        QCOMPARE(kovir::one_line(text), line);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_text_file.moc"
