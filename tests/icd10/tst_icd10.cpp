// The ICD-10 directory compiled into the program and its look-up, with no widget.
#include "icd10/catalog.h"
#include "icd10/code_query.h"
#include "icd10/directory.h"

#include <QFile>
#include <QResource>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

using namespace kovir::icd10;

namespace {

// The directory of the program, read once for the whole test.
const Directory& shipped()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // reference returned below stays valid in every test.
    static const Loaded loaded = load_directory(QString::fromUtf16(kDirectoryResource));
    // Tests that call this cannot run without the directory, so a failed load ends the whole
    // program with the loader's own message instead of failing them one by one.
    if (!loaded.directory)
        qFatal("%s", qPrintable(loaded.error));
    return *loaded.directory;
}

// Turns a negative index, the look-ups' sign for "not found", into a word that the data tables can
// hold beside real codes.
QString code_at(const Directory& d, int index)
{
    return index < 0 ? QStringLiteral("<none>") : d.record(index).code.toString();
}

// Keeps the order of the indexes, so comparing the lists also checks the order in which records
// were found.
QStringList codes(const Directory& d, const std::vector<int>& found)
{
    QStringList list;
    for (const int i : found)
        list << d.record(i).code.toString();
    return list;
}

// Empty parts are dropped, so two spaces in a row do not produce an empty code.
QStringList split(const char* codes)
{
    return QString::fromLatin1(codes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A small directory in the published layout: header, then one line per record.
QByteArray fixture(const QByteArray& lines)
{
    return "ID;REC_CODE;MKB_CODE;MKB_NAME;ID_PARENT;ADDL_CODE;ACTUAL;DATE\n" + lines;
}

// One chain through the four kinds of record: class, block, category and subcategory. The fifth
// column points to the ID of the record above, so 4 leads to 3, 3 to 2 and 2 to 1, and the class
// has no parent.
const QByteArray kSmall = fixture("1;01;\"XII\";\"БОЛЕЗНИ КОЖИ\";;;1;\n"
                                  "2;0101;\"L40-L45\";\"ПАПУЛОСКВАМОЗНЫЕ НАРУШЕНИЯ\";1;;1;\n"
                                  "3;\"0101L40\";\"L40\";\"Псориаз\";2;;1;\n"
                                  "4;\"0101L400\";\"L40.0\";\"Псориаз обыкновенный\";3;;1;\n");

} // namespace

// Checks the directory from its raw bytes up to the searches made on it. Tests of content and
// look-up share the one directory from shipped(), tests of parsing build their own from fixture(),
// and the last two go through Catalog. A slot ending in _data fills the rows for the slot of the
// same name, and QTEST compares a result with the column it names.
class TestIcd10 : public QObject {
    Q_OBJECT

private slots:
    void the_program_carries_the_published_file_compressed()
    {
        QFile source(QStringLiteral(KOVIR_ICD10_CSV));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QFile resource(QString::fromUtf16(kDirectoryResource));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        // Reading through QFile unpacks the resource, so this compares the original bytes. Whether
        // it is stored compressed has to be asked of QResource separately.
        QCOMPARE(resource.readAll(), source.readAll());
        QVERIFY(QResource(QString::fromUtf16(kDirectoryResource)).compressionAlgorithm() != QResource::NoCompression);
    }

    void the_tree_holds_every_record_in_force()
    {
        const Directory& d = shipped();
        // The four counts further down add up to this number: 22 + 274 + 2054 + 12587 = 14937. A
        // new edition of the directory changes them together.
        QCOMPARE(d.size(), 14937);
        // Indexed by the numeric value of Kind, so the four kinds must have the values 0 to 3.
        int kinds[4] = {};
        for (int i = 0; i < d.size(); ++i) {
            const Record& r = d.record(i);
            ++kinds[int(r.kind)];
            // Descendants follow their record, children in code order under their parent.
            QVERIFY(r.subtree_end > i && r.subtree_end <= d.size());
            // A negative parent marks a root. The tree is stored flat: a record's subtree is the
            // index range from itself up to, but not including, subtree_end. A child must come
            // after its parent, and its range must end no later than the parent's.
            if (r.parent >= 0) {
                const Record& p = d.record(r.parent);
                QVERIFY2(r.parent < i && i < p.subtree_end && r.subtree_end <= p.subtree_end,
                         qPrintable(r.code.toString()));
                QCOMPARE(r.depth, p.depth + 1);
            } else {
                // Only a class may stand without a parent.
                QCOMPARE(r.kind, Kind::Class);
            }
            const std::span<const int> kids = d.children(i);
            for (std::size_t k = 0; k < kids.size(); ++k) {
                QCOMPARE(d.record(kids[k]).parent, i);
                // The comparison is strict, so it refuses two children with equal codes as well as
                // a wrong order.
                if (k > 0)
                    QVERIFY(d.record(kids[k - 1]).code < d.record(kids[k]).code);
            }
        }
        QCOMPARE(kinds[int(Kind::Class)], 22);
        QCOMPARE(kinds[int(Kind::Block)], 274);
        QCOMPARE(kinds[int(Kind::Category)], 2054);
        QCOMPARE(kinds[int(Kind::Subcategory)], 12587);

        QStringList classes;
        for (const int c : d.classes())
            classes << d.record(c).code.toString();
        // Classes are expected in the order of their numbers. Sorted as plain text, IX would come
        // before V.
        QCOMPARE(classes, split("I II III IV V VI VII VIII IX X XI XII XIII XIV XV XVI XVII XVIII XIX XX XXI XXII"));

        const int l400 = d.find(u"L40.0");
        QVERIFY(l400 >= 0);
        QStringList path;
        // Climbs from the subcategory to its class by following parent until it turns negative.
        // The path therefore starts with the most specific record: L40.0, L40, L40-L45, XII.
        for (int at = l400; at >= 0; at = d.record(at).parent)
            path << d.record(at).code.toString() + QLatin1Char(' ') + d.record(at).title.toString();
        QCOMPARE(path,
                 QStringList({"L40.0 Псориаз обыкновенный", "L40 Псориаз", "L40-L45 ПАПУЛОСКВАМОЗНЫЕ НАРУШЕНИЯ",
                              "XII БОЛЕЗНИ КОЖИ И ПОДКОЖНОЙ КЛЕТЧАТКИ"}));
        // One record with the mark and one without it, so a field stuck at either value is
        // noticed.
        QVERIFY(d.record(d.find(u"L40.5")).additional);
        QVERIFY(!d.record(l400).additional);
    }

    void class_and_block_of_a_code_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("klass");
        QTest::addColumn<QString>("block");
        QTest::newRow("subcategory") << "L40.0"
                                     << "XII"
                                     << "L40-L45";
        QTest::newRow("category") << "B86"
                                  << "I"
                                  << "B85-B89";
        // C00-C97 is a block too and also covers C00.1. The narrower C00-C14 must win.
        QTest::newRow("innermost of nested blocks") << "C00.1"
                                                    << "II"
                                                    << "C00-C14";
        QTest::newRow("as typed: Russian layout, small letters") << "д40ю0"
                                                                 << "XII"
                                                                 << "L40-L45";
        // L40 has no .7 in the directory, so the answer has to come from the record of L40 itself.
        QTest::newRow("a subcategory the directory lacks, by its category") << "L40.7"
                                                                            << "XII"
                                                                            << "L40-L45";
        // The number 90 lies outside 92 to 99, so comparing ranges could not give this block. The
        // answer has to come from the place the withdrawn record had in the tree.
        QTest::newRow("withdrawn category, where its record stood") << "A90"
                                                                    << "I"
                                                                    << "A92-A99";
        // With neither L06.1 nor L06 to go by, the range decides: 06 lies between 00 and 08.
        QTest::newRow("never in the directory, by the blocks' ranges") << "L06.1"
                                                                       << "XII"
                                                                       << "L00-L08";
        // L49 falls between the blocks L40-L45 and L50-L54. Without a block there is no class to
        // report either.
        QTest::newRow("outside every block") << "L49"
                                             << "<none>"
                                             << "<none>";
        QTest::newRow("withdrawn subcategory") << "C83.2"
                                               << "II"
                                               << "C81-C96";
        QTest::newRow("class XXII") << "U07.1"
                                    << "XXII"
                                    << "U00-U49";
        QTest::newRow("no code") << "псориаз"
                                 << "<none>"
                                 << "<none>";
        // find() does know this code, as the next table shows, but class_of() and block_of()
        // answer only for the code of a diagnosis.
        QTest::newRow("a block is no diagnosis") << "L40-L45"
                                                 << "<none>"
                                                 << "<none>";
    }
    void class_and_block_of_a_code()
    {
        QFETCH(QString, code);
        const Directory& d = shipped();
        QTEST(code_at(d, d.class_of(code)), "klass");
        QTEST(code_at(d, d.block_of(code)), "block");
    }

    // find() takes the spelling as it stands, while class_of() and block_of() above also read
    // typed forms such as "д40ю0". Unlike them, it also returns blocks and classes. Withdrawn
    // records are not found.
    void exact_look_ups_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found");
        QTest::newRow("subcategory") << "L40.0"
                                     << "L40.0";
        QTest::newRow("block") << "L40-L45"
                               << "L40-L45";
        QTest::newRow("class") << "XII"
                               << "XII";
        QTest::newRow("withdrawn") << "A90"
                                   << "<none>";
        QTest::newRow("exact spelling only") << "l40.0"
                                             << "<none>";
        QTest::newRow("not a code") << ""
                                    << "<none>";
    }
    void exact_look_ups()
    {
        QFETCH(QString, code);
        QTEST(code_at(shipped(), shipped().find(code)), "found");
    }

    void titles_are_found_whole()
    {
        const Directory& d = shipped();
        // Letter case and extra spaces, around or between the words, do not count. The words
        // themselves must be complete, as the shortened title below shows by finding nothing.
        QCOMPARE(codes(d, d.find_title(u"  псориаз   ОБЫКНОВЕННЫЙ ")), QStringList({"L40.0"}));
        QCOMPARE(codes(d, d.find_title(u"Расщелина твердого небa")), QStringList()); // a Latin "a"
        QCOMPARE(codes(d, d.find_title(u"Расщелина твердого неба")), QStringList({"Q35.1"}));
        QCOMPARE(codes(d, d.find_title(u"Псориаз обыкн")), QStringList());
        QCOMPARE(codes(d, d.find_title(u"Чесотка")), QStringList({"B86"}));
        // A repeated title: every record that bears it, in tree order.
        QCOMPARE(codes(d, d.find_title(u"Оборудование для диагностики и мониторинга")),
                 split("Y70.0 Y71.0 Y72.0 Y73.0 Y74.0 Y75.0 Y76.0 Y77.0 Y78.0 Y79.0 Y80.0 Y81.0 Y82.0"));
        // Looking up a title also returns a block, which search() never offers as a diagnosis.
        QCOMPARE(codes(d, d.find_title(u"ЗЛОКАЧЕСТВЕННЫЕ НОВООБРАЗОВАНИЯ")), QStringList({"C00-C97"}));
    }

    // Each input is read in two ways. The prefix is what the text can be the beginning of, for use
    // while someone is still typing; the whole is set only once the code is complete. "L40." is a
    // valid beginning but not a code, so it has the first and not the second.
    void code_reading_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("whole");
        QTest::newRow("Latin capital") << "L40.0"
                                       << "L40.0"
                                       << "L40.0";
        QTest::newRow("small letter") << "l40.0"
                                      << "L40.0"
                                      << "L40.0";
        QTest::newRow("spaces anywhere") << " L 40 . 0 "
                                         << "L40.0"
                                         << "L40.0";
        QTest::newRow("letter alone") << "L"
                                      << "L"
                                      << "<none>";
        QTest::newRow("category") << "L40"
                                  << "L40"
                                  << "L40";
        QTest::newRow("point still open") << "L40."
                                          << "L40."
                                          << "<none>";
        // A category is one letter and two digits, so the point can be put back after the third
        // character: L400 becomes L40.0 and s0200 becomes S02.00.
        QTest::newRow("point left out") << "L400"
                                        << "L40.0"
                                        << "L40.0";
        QTest::newRow("two digits after the point") << "s0200"
                                                    << "S02.00"
                                                    << "S02.00";
        QTest::newRow("comma for the point") << "L40,0"
                                             << "L40.0"
                                             << "L40.0";
        QTest::newRow("Russian layout: Д is L") << "Д40"
                                                << "L40"
                                                << "L40";
        QTest::newRow("Russian layout: the point key is ю") << "д40ю0"
                                                            << "L40.0"
                                                            << "L40.0";
        // The key that types "б" gives a comma in the Latin layout, and a comma is accepted as the
        // point. The result is the same as with "ю".
        QTest::newRow("Russian layout: б for the comma key") << "Д40б0"
                                                             << "L40.0"
                                                             << "L40.0";
        // "У" is read by its key, which carries E, and not by its likeness to the Latin Y.
        QTest::newRow("Russian layout: У is E") << "У10"
                                                << "E10"
                                                << "E10";
        QTest::newRow("Russian layout: Ф is A") << "ф51"
                                                << "A51"
                                                << "A51";
        // Here the shape wins over the key: the key of "В" carries D in the Latin layout, yet B86
        // is expected and not D86. The same holds for "А", "Н" and "Р" below, whose keys carry F,
        // Y and H. So both "Ф" and "А" end up as A.
        QTest::newRow("look-alike В is B") << "В86"
                                           << "B86"
                                           << "B86";
        QTest::newRow("look-alike А is A") << "А51"
                                           << "A51"
                                           << "A51";
        QTest::newRow("look-alike Н is H") << "н60"
                                           << "H60"
                                           << "H60";
        QTest::newRow("look-alike Р is P") << "Р05.0"
                                           << "P05.0"
                                           << "P05.0";
        // One Cyrillic letter is more likely the start of a word to search for, so it is not read
        // as a code. A digit after it settles the matter, as in the next row.
        QTest::newRow("a lone Cyrillic letter starts a word") << "д"
                                                              << "<none>"
                                                              << "<none>";
        QTest::newRow("Cyrillic letter and a digit") << "д4"
                                                     << "L4"
                                                     << "<none>";
        QTest::newRow("letter on a punctuation key") << "Ж40"
                                                     << "<none>"
                                                     << "<none>";
        QTest::newRow("words") << "псор обык"
                               << "<none>"
                               << "<none>";
        // At most two digits may follow the point.
        QTest::newRow("three digits after the point") << "L40.000"
                                                      << "<none>"
                                                      << "<none>";
        // The point may only come after two digits, so this is not even a valid beginning.
        QTest::newRow("point too early") << "L4.0"
                                         << "<none>"
                                         << "<none>";
        QTest::newRow("two points") << "L40..0"
                                    << "<none>"
                                    << "<none>";
        QTest::newRow("two letters") << "LL40"
                                     << "<none>"
                                     << "<none>";
        QTest::newRow("a dagger mark") << "L40.5+"
                                       << "<none>"
                                       << "<none>";
        QTest::newRow("empty") << ""
                               << "<none>"
                               << "<none>";
    }
    void code_reading()
    {
        QFETCH(QString, typed);
        QTEST(code_prefix(typed).value_or(QStringLiteral("<none>")), "prefix");
        QTEST(canonical_code(typed).value_or(QStringLiteral("<none>")), "whole");
    }

    // The expected lists come from a plain reading of the published CSV with the same rules.
    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // The five M codes come from titles that contain "L40" as typed. "L 40" and "Д40" below
        // are read as the same code but do not match those titles, so their lists end with L40.9.
        QTest::newRow("exact code, then its subcategories, then titles naming it")
            << "L40" << split("L40 L40.0 L40.1 L40.2 L40.3 L40.4 L40.5 L40.8 L40.9 M07.0 M07.1 M07.2 M07.3 M09.0");
        QTest::newRow("small letter, point") << "l40.0" << split("L40.0");
        QTest::newRow("space inside") << "L 40" << split("L40 L40.0 L40.1 L40.2 L40.3 L40.4 L40.5 L40.8 L40.9");
        QTest::newRow("Russian layout") << "Д40" << split("L40 L40.0 L40.1 L40.2 L40.3 L40.4 L40.5 L40.8 L40.9");
        QTest::newRow("Russian layout with its point key") << "д40ю0" << split("L40.0");
        QTest::newRow("Russian layout, E")
            << "У10" << split("E10 E10.0 E10.1 E10.2 E10.3 E10.4 E10.5 E10.6 E10.7 E10.8 E10.9");
        QTest::newRow("look-alike В") << "В86" << split("B86");
        QTest::newRow("look-alike А") << "А51" << split("A51 A51.0 A51.1 A51.2 A51.3 A51.4 A51.5 A51.9");
        QTest::newRow("words") << "псор обык" << split("L40.0");
        QTest::newRow("words in the other order") << "обык псор" << split("L40.0");
        QTest::newRow("capitals") << "ПСОР ОБЫК" << split("L40.0");
        // L40.2 and L40.3 appear under the code L40 but not here, so a record is matched by its
        // own title and does not inherit the words of its category.
        QTest::newRow("one word: categories before their subcategories")
            << "псор" << split("L40 L40.0 L40.1 L40.4 L40.5 L40.8 L40.9 M07 M07.0 M07.2 M07.3 M09.0");
        QTest::newRow("ё typed, е and ё in the titles")
            << "нёба"
            << split("C05 C05.0 C05.1 C05.8 C05.9 C46.2 Q35 Q35.1 Q35.3 Q35.5 Q35.9 Q37 Q37.0 Q37.1 Q37.2 Q37.3 "
                     "Q37.4 Q37.5 Q37.8 Q37.9 Q38.5");
        // Both words must be present, in any order. That leaves 7 of the 21 records found by
        // "нёба" alone.
        QTest::newRow("е typed, ё in the titles")
            << "неба твердого" << split("C05.0 Q35.1 Q35.5 Q37.0 Q37.1 Q37.4 Q37.5");
        QTest::newRow("withdrawn code not offered") << "A90" << QStringList();
        // The prefix also fits A90, which is withdrawn, so the list starts at A92.
        QTest::newRow("withdrawn codes skipped among the prefix")
            << "A9"
            << split("A92 A92.0 A92.1 A92.2 A92.3 A92.4 A92.5 A92.8 A92.9 A93 A93.0 A93.1 A93.2 A93.8 A94 A95 A95.0 "
                     "A95.1 A95.9 A96 A96.0 A96.1 A96.2 A96.8 A96.9 A97 A97.0 A97.1 A97.2 A97.9 A98 A98.0 A98.1 "
                     "A98.2 A98.3 A98.4 A98.5 A98.8 A99");
        QTest::newRow("withdrawn titles not offered") << "денге" << split("A97 A97.0 A97.1 A97.2 A97.9");
        QTest::newRow("only a withdrawn title") << "Лимфома T-зоны" << QStringList();
        // The word stands in the title of the block L40-L45, but the block itself is left out and
        // only categories and subcategories are listed.
        QTest::newRow("blocks and classes are no diagnosis") << "ПАПУЛОСКВАМОЗНЫЕ" << split("L44 L44.8 L44.9 L45");
        QTest::newRow("a class code is no code") << "XII" << QStringList();
        // The limit cuts wherever it falls: the fiftieth record is L12.0, in the middle of
        // category L12.
        QTest::newRow("at most fifty, in code order")
            << "L"
            << split("L00 L01 L01.0 L01.1 L02 L02.0 L02.1 L02.2 L02.3 L02.4 L02.8 L02.9 L03 L03.0 L03.1 L03.2 L03.3 "
                     "L03.8 L03.9 L04 L04.0 L04.1 L04.2 L04.3 L04.8 L04.9 L05 L05.0 L05.9 L08 L08.0 L08.1 L08.8 "
                     "L08.9 L10 L10.0 L10.1 L10.2 L10.3 L10.4 L10.5 L10.8 L10.9 L11 L11.0 L11.1 L11.8 L11.9 L12 "
                     "L12.0");
        // No L code appears although "д" shares its key with L, because a lone Cyrillic letter is
        // searched as the start of a word. This list, too, stops at fifty records.
        QTest::newRow("a lone Cyrillic letter: titles, not codes")
            << "д"
            << split("A02 A02.8 A03.8 A04 A04.4 A04.8 A05 A05.8 A06.0 A06.8 A07 A07.8 A08 A08.3 A08.5 A09 A09.0 A15 "
                     "A15.7 A15.8 A15.9 A16 A16.7 A16.8 A16.9 A17.8 A18 A18.8 A19.8 A20.8 A21.8 A22.8 A23.8 A24.3 "
                     "A26.8 A27.8 A28 A28.8 A30.8 A31 A31.8 A32.8 A35 A36 A36.0 A36.1 A36.2 A36.3 A36.8 A36.9");
        QTest::newRow("two rare words") << "сифилис вторичн" << split("A51.3 A51.4");
        QTest::newRow("no such word") << "псорх" << QStringList();
        // Blank input gives an empty list and not the first fifty records.
        QTest::newRow("nothing typed") << "  " << QStringList();
    }
    void search()
    {
        QFETCH(QString, typed);
        QTEST(codes(shipped(), shipped().search(typed)), "found");
    }

    void search_stops_at_its_limit()
    {
        const Directory& d = shipped();
        // A smaller limit returns the beginning of the same ranked list, here the first three of
        // the fourteen found for L40.
        QCOMPARE(codes(d, d.search(u"L40", 3)), split("L40 L40.0 L40.1"));
        QCOMPARE(codes(d, d.search(u"псор", 2)), split("L40 L40.0"));
        // Zero means no results; it does not mean "no limit".
        QVERIFY(d.search(u"L40", 0).empty());
    }

    void broken_files_are_refused_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");
        QTest::newRow("not the published columns")
            << QByteArray("ID;CODE;NAME\n1;\"I\";\"X\"\n")
            << "Справочник МКБ-10 повреждён: в первой строке нет столбцов ID, MKB_CODE, MKB_NAME, ID_PARENT и ACTUAL";
        QTest::newRow("a quote left open") << fixture("1;01;\"XII\";\"БОЛЕЗНИ КОЖИ\";;;1;\n2;02;\"L40;;1;\n")
                                           << "Справочник МКБ-10 повреждён: строка 3: не закрыты кавычки";
        QTest::newRow("ID not a number") << fixture("x;01;\"XII\";\"БОЛЕЗНИ КОЖИ\";;;1;\n")
                                         << "Справочник МКБ-10 повреждён: строка 2: ID не число";
        QTest::newRow("ACTUAL neither 0 nor 1") << fixture("1;01;\"XII\";\"БОЛЕЗНИ КОЖИ\";;;2;\n")
                                                << "Справочник МКБ-10 повреждён: строка 2: ACTUAL не 0 и не 1";
        QTest::newRow("a parent that is not there")
            << fixture("1;01;\"XII\";\"БОЛЕЗНИ КОЖИ\";;;1;\n2;0101;\"L40-L45\";\"П\";7;;1;\n")
            << "Справочник МКБ-10 повреждён: строка 3: нет записи с ID 7, указанным в ID_PARENT";
        QTest::newRow("a code of no known shape")
            << fixture("1;01;\"XII\";\"БОЛЕЗНИ КОЖИ\";;;1;\n2;0101;\"L4\";\"П\";1;;1;\n")
            << "Справочник МКБ-10 повреждён: строка 3: шифр «L4» не похож на шифр МКБ-10";
        // L40 has the shape of a category, and only a class may leave ID_PARENT empty.
        QTest::newRow("a category without a parent") << fixture("1;01;\"L40\";\"Псориаз\";;;1;\n")
                                                     << "Справочник МКБ-10 повреждён: строка 2: у записи нет родителя";
        QTest::newRow("a repeated ID") << fixture("1;01;\"XII\";\"А\";;;1;\n1;02;\"XIII\";\"Б\";;;1;\n")
                                       << "Справочник МКБ-10 повреждён: строка 3: ID 1 повторяется";
        // The IDs differ here, so the codes themselves must be compared. This message names the
        // code and no line.
        QTest::newRow("a repeated code") << fixture("1;01;\"XII\";\"А\";;;1;\n2;02;\"XII\";\"Б\";;;1;\n")
                                         << "Справочник МКБ-10 повреждён: шифр XII повторяется";
        QTest::newRow("a loop of parents")
            << fixture("1;01;\"XII\";\"А\";;;1;\n2;0101;\"L40\";\"Б\";3;;1;\n3;0102;\"L41\";\"В\";2;;1;\n")
            << "Справочник МКБ-10 повреждён: строка 3: запись не связана с деревом классов";
        // Withdrawn records are dropped, which would leave a directory with nothing in it. That is
        // refused as an error and not returned empty.
        QTest::newRow("nothing in force") << fixture("1;01;\"XII\";\"А\";;;0;\n")
                                          << "Справочник МКБ-10 повреждён: в нём нет ни одной действующей записи";
    }
    void broken_files_are_refused()
    {
        QFETCH(QByteArray, csv);
        QString error;
        // A refused file gives a result that tests as false, with the reason written to error.
        QVERIFY(!Directory::from_csv(csv, &error));
        QTEST(error, "error");
    }

    void the_csv_is_read_as_published()
    {
        // A BOM, CR LF, doubled quotes, a ";" inside quotes, and a withdrawn block whose records go with it.
        QByteArray csv = fixture("1;01;\"XII\";\"БОЛЕЗНИ КОЖИ\";;;1;\r\n"
                                 "2;0101;\"L40-L45\";\"ПАПУЛОСКВАМОЗНЫЕ НАРУШЕНИЯ\";1;;1;\r\n"
                                 "3;\"0101L40\";\"L40\";\"Болезнь \"\"кленового\"\"; сиропа\";2;1;1;\"01.01.2015\"\r\n"
                                 "4;0102;\"L50-L54\";\"КРАПИВНИЦА\";1;;0;\r\n"
                                 "5;\"0102L50\";\"L50\";\"Крапивница\";4;;1;\r\n");
        // The three bytes are the UTF-8 byte order mark. If they were not skipped, they would
        // become part of the first column's name and ID would not be recognised.
        csv.prepend("\xEF\xBB\xBF");
        QString error;
        const auto d = Directory::from_csv(csv, &error);
        QVERIFY2(d, qPrintable(error));
        QCOMPARE(error, QString());
        // Five records go in and three remain: the block L50-L54 has ACTUAL 0, and L50 goes with
        // it although its own ACTUAL is 1.
        QCOMPARE(d->size(), 3);
        // Index 2 is L40, after the class at 0 and its block at 1. A doubled quote becomes a
        // single one, and the semicolon between quotes does not end the field.
        QCOMPARE(d->record(2).title.toString(), QString("Болезнь \"кленового\"; сиропа"));
        QVERIFY(d->record(2).additional);
        QCOMPARE(d->find(u"L50"), -1);
        // Words are matched by their beginnings, and the quotation marks and semicolon in the
        // title do not get in the way.
        QCOMPARE(codes(*d, d->search(u"кленов сироп")), split("L40"));
    }

    void the_catalog_builds_on_a_worker_thread()
    {
        // The file is a pipe that gives nothing until the test writes: load() must come back first.
        QTemporaryDir dir;
        const QString pipe = dir.filePath("mkb10.csv");
        // Opening a pipe for reading waits until someone opens it for writing. If load() read the
        // file on the calling thread, it would wait for a writer that this same thread opens only
        // further down, and the test would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        Catalog catalog(pipe);
        QVERIFY(!catalog.ready());
        QFuture<Loaded> future = catalog.load();
        QVERIFY(!future.isFinished());
        QVERIFY(!catalog.ready());
        QFile writer(pipe);
        // This open waits in turn until the worker has the pipe open for reading.
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.write(kSmall);
        // Closing sends out what is still buffered and gives the reader its end of file. Until
        // then the worker could not finish reading, and result() below would not return.
        writer.close();
        const Loaded loaded = future.result();
        // Ready as soon as the result is: a dialog made then must not wait for a signal.
        QVERIFY(catalog.ready() && catalog.ready()->directory == loaded.directory);
        QCOMPARE(loaded.error, QString());
        QVERIFY(loaded.directory);
        QCOMPARE(codes(*loaded.directory, loaded.directory->search(u"псор")), split("L40 L40.0"));
        // The same pointer must come back. Nobody writes to the pipe any more, so a second attempt
        // to read it would wait without end.
        QVERIFY(catalog.load().result().directory == loaded.directory); // built once
    }

    void a_missing_directory_is_told()
    {
        Catalog catalog(QStringLiteral("/nonexistent/mkb10.csv"));
        // A file that cannot be found still yields a finished result: no directory, and an error
        // that names the path.
        const Loaded loaded = catalog.load().result();
        QVERIFY(!loaded.directory);
        QCOMPARE(loaded.error, QString("Справочник МКБ-10 не найден: /nonexistent/mkb10.csv"));
    }
};

// Nothing here needs a widget or a screen, so the test runs on a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestIcd10)
#include "tst_icd10.moc"
