#include "records/text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovir;

class TestTextFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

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
        QTest::newRow("outside the code page") << "a\u03A9b\U0001F600c" << QByteArray("a?b?c");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encode_cp1251(text), bytes);
    }

    void decode_round_trip()
    {
        const QString text = "Журнал дерматологического отделения ёЁ №";
        QCOMPARE(decode_cp1251(encode_cp1251(text)), text);
    }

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

    void encode_lines_ends_each_with_crlf()
    {
        QCOMPARE(encode_lines({"", "Я"}), QByteArray("\r\n\xDF\r\n"));
    }

    void replace_and_append()
    {
        const QString path = dir_.filePath("Прот.txt");
        QString error;
        QVERIFY(write_file_replacing(path, "first long content", &error));
        QVERIFY(write_file_replacing(path, "second", &error));
        QCOMPARE(bytes_of(path), QByteArray("second"));
        QVERIFY(append_to_file(path, "\r\nmore", &error));
        QCOMPARE(bytes_of(path), QByteArray("second\r\nmore"));
        const auto lines = read_lines(path, &error);
        QVERIFY(lines.has_value());
        QCOMPARE(*lines, QStringList({"second", "more"}));
    }

    void failures_are_reported()
    {
        const QString path = dir_.filePath("нет/файл.txt");
        QString error;
        QVERIFY(!write_file_replacing(path, "x", &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!append_to_file(path, "x", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!read_lines(path, &error).has_value());
        QVERIFY(!QFile::exists(path));
    }
    void one_line_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain text stays") << "Иванов И.И. ёЁ №" << "Иванов И.И. ёЁ №";
        QTest::newRow("CR LF, CR, LF, TAB") << "a\r\nb\rc\nd\te" << "a  b c d e";
        QTest::newRow("NUL, ESC, DEL") << QString("a") + QChar(0) + "b\x1b" "c\x7f" << "a b c ";
        QTest::newRow("C1 controls") << QString("a") + QChar(0x85) + QChar(0x9F) << "a  ";
        QTest::newRow("a lone high surrogate") << QString("a") + QChar(0xD83D) + "b" << "a?b";
        QTest::newRow("a lone low surrogate") << QString(QChar(0xDE00)) + "b" << "?b";
        QTest::newRow("a pair stays") << QString::fromUtf8("a😀b") << QString::fromUtf8("a😀b");
        QTest::newRow("high at the end") << QString("a") + QChar(0xD83D) << "a?";
    }
    void one_line()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(kovir::one_line(text), line);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_text_file.moc"
