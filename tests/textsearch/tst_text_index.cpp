/*
 * Tests the text search from its smallest parts up to whole passes over a folder: splitting text
 * into words, stemming, parsing a query, reading a file name, matching a line, then indexing and
 * searching real files. The table tests turn results into short strings or name lists, so one
 * comparison covers content and order. The folder tests build an Archive, whose find() first
 * brings the index in step with the disk and then searches, so a change to a file shows in the
 * next find(). The later tests damage the index, move its folder, cancel a pass or kill a worker
 * process, and then check that the next pass puts things right.
 */
#include "records/protocol_name.h"
#include "records/text_file.h"
#include "support/protocol_archive.h"
#include "textsearch/cp1251_words.h"
#include "textsearch/protocol_index.h"
#include "textsearch/russian_stemmer.h"
#include "textsearch/sqlite_connection.h"
#include "textsearch/text_match.h"
#include "textsearch/text_query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovir;
using kovir::test::ProtocolArchive;

namespace {

// Decodes the words and joins them with a bar, so that expected values can be written as plain
// text: two words read "мазь|бетаметазон", an empty list reads as an empty string.
QString shown(const QList<QByteArray>& words)
{
    QStringList out;
    for (const QByteArray& w : words)
        out << decode_cp1251(w);
    return out.join('|');
}

// Writes a query as "kind:words" per term. The any-form flag is looked at before the prefix flag,
// so a term with both would show as "any".
QString shown(const TextQuery& q)
{
    QStringList out;
    for (const QueryTerm& t : q.terms)
        out << (t.any_form ? "any:" : t.prefix ? "prefix:" : "exact:") + shown(t.words);
    return out.join(", ");
}

// Writes text as Windows-1251 bytes over whatever the file held. Line ends go out as given, since
// the file is not opened in text mode. Without a valid time the file keeps the time of writing.
bool write_file(const QString& path, const QString& text, const QDateTime& time = {})
{
    QFile f(path);
    // The flush has to come before the time is set: bytes still in the buffer would be written
    // later and move the modification time again.
    if (!f.open(QIODevice::WriteOnly) || f.write(encode_cp1251(text)) < 0 || !f.flush())
        return false;
    return !time.isValid() || f.setFileTime(time, QFileDevice::FileModificationTime);
}

// Local time, noon unless told otherwise, which keeps the day clear of midnight.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Keeps the order of the result, so comparing with a list checks the sorting as well as the hits.
QStringList names_of(const TextSearchResult& r)
{
    QStringList out;
    for (const FoundProtocol& p : r.shown)
        out << p.file_name;
    return out;
}

// A protocol folder and an index of its own; the index file lives outside the folder.
struct Archive {
    // Declared first because the two paths below are built from it. Members go in reverse order,
    // so the index is destroyed before its folder is deleted.
    QTemporaryDir dir;
    QString folder = dir.filePath("Док/Прот");
    // The constructor makes the protocol folder but not "cache"; that is left to the index.
    QString index_path = dir.filePath("cache/protocols.sqlite");
    std::unique_ptr<ProtocolIndex> index;

    Archive()
    {
        QDir().mkpath(folder);
        reopen();
    }
    // Stands for a restart of the program. The index takes the present value of folder, so a test
    // that changes folder must call this for the change to count.
    void reopen()
    {
        // The old index must go first; make_unique alone would build the new one on the same file
        // while the old one still exists.
        index.reset();
        index = std::make_unique<ProtocolIndex>(index_path, folder);
    }
    QString path(const QString& name) const { return QDir(folder).filePath(name); }
    bool add(const QString& name, const QString& text, const QDateTime& time = {})
    {
        return write_file(path(name), text, time);
    }

    // The clinic's small archive: the same day twice (Иванов then Иванова), a file without a date.
    void fill()
    {
        // Nine o'clock here and eleven for Иванова on the same day: the later file time puts her
        // first in the results.
        add("Иванов И.И. 10_01_2024.txt", "Диагноз: псориаз вульгарный.\r\nНазначено: мазь бетаметазон.\r\n",
            at(2024, 1, 10, 9));
        add("Иванова А.А. 10_01_2024.txt", "Псориазом болеет 5 лет.\r\n", at(2024, 1, 10, 11));
        // Holds "мазями" but not "мазь" or "мази", which lets the searches tell any-form terms
        // from exact ones.
        add("Петров П.П. 15_02_2024.txt",
            "Диагноз: атопический дерматит.\r\nЛечение мазями и кремами.\r\nИ/б № 1234\r\n", at(2024, 2, 15));
        add("Сидоров С.С. 20_12_2023.txt", "Лечился от псориаза метотрексатом.\r\nStatus localis: без особенностей.\r\n",
            at(2023, 12, 20));
        // "Псориатическая" shares only its beginning with "псориаз": the prefix "псор*" finds this
        // file, the plain word does not.
        add("Фёдоров Ф.Ф. 05_03_2024.txt",
            "Жалобы на зуд. Ёлочный тип высыпаний.\r\nПсориатическая триада положительна.\r\n", at(2024, 3, 5));
        // With no date in the name, the file's own day, 1 June 2022, becomes the protocol's date.
        add("старый без даты.txt", "Протокол: микробная экзема.\r\n", at(2022, 6, 1));
        add("Иванов заметки.doc", "псориаз\r\n"); // not a protocol
    }
    // Brings the index in step with the folder and then searches, so callers need no pass of their
    // own after changing files. An unset date leaves that end of the range open.
    TextSearchResult find(const QString& words, const QString& name = {}, std::optional<QDate> from = {},
                          std::optional<QDate> to = {})
    {
        // A pass that ends otherwise is only logged; the search still runs on what is stored, and
        // the caller's comparisons decide the test.
        if (index->keep_in_step() != PassOutcome::InStep)
            qWarning("pass not in step");
        return index->search({words, name, from, to, kShownProtocols});
    }
};

// These must spell the names that fill() writes; a name changed there has to be changed here too.
const QString kIvanov = "Иванов И.И. 10_01_2024.txt";
const QString kIvanova = "Иванова А.А. 10_01_2024.txt";
const QString kPetrov = "Петров П.П. 15_02_2024.txt";
const QString kSidorov = "Сидоров С.С. 20_12_2023.txt";
const QString kFedorov = "Фёдоров Ф.Ф. 05_03_2024.txt";
const QString kUndated = "старый без даты.txt";

} // namespace

// Qt Test runs each slot once, or once per row when a slot of the same name ending in _data
// exists. Each test that needs files makes an Archive of its own, so no test relies on another
// having run.
class TestTextIndex : public QObject {
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("lower case, ё as е") << "Псориаз ЁЛКА ёжик Фёдоров"
                                            << "псориаз|елка|ежик|федоров";
        // The letter is е followed by a combining mark, which has no byte in Windows-1251. Unless
        // the pair is composed first, the word would break in two. The escape keeps the difference
        // visible in the source.
        QTest::newRow("decomposed ё") << QString::fromUtf16(u"Се\u0308мин") << "семин";
        QTest::newRow("Latin words keep their letters") << "Status Localis: RW"
                                                        << "status|localis|rw";
        // A change from digits to letters ends a word, so "10мг" gives 10 and мг; the decimal
        // comma separates too, so "1,5" gives 1 and 5.
        QTest::newRow("numbers stay, a unit after one is a word") << "Hb 132 г/л, 10мг, 1,5"
                                                                  << "hb|132|г|л|10|мг|1|5";
        QTest::newRow("a date is three numbers") << "01.02.2024"
                                                 << "01|02|2024";
        QTest::newRow("hyphen and brackets separate") << "кожно-венерологический (КВД)"
                                                      << "кожно|венерологический|квд";
        // These signs do have bytes in the code page, so being encodable is not enough to count as
        // part of a word. The Latin C after the degree sign remains, in lower case.
        QTest::newRow("signs are no words") << "№ 5 § ± °C"
                                            << "5|c";
        QTest::newRow("outside the code page separates") << "альфаΩомега"
                                                         << "альфа|омега";
        // In Windows-1251 these letters lie outside the run of the Russian alphabet, so a fixed
        // step from capital to small letter does not serve them. They are lowered but not replaced
        // by similar Russian letters, as ё is.
        QTest::newRow("Ukrainian letters fold too") << "ЇЖАК Ґанок"
                                                    << "їжак|ґанок";
    }
    void words()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(shown(folded_words(text)), folded);
    }

    // Forms of one word must share a stem, since that is what lets one form find another: псориаз,
    // псориаза and псориазом all give "псориаз". A stem need not be a word itself.
    void stems_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("stem");
        QTest::newRow("instrumental") << "псориазом"
                                      << "псориаз";
        QTest::newRow("nominative") << "псориаз"
                                    << "псориаз";
        QTest::newRow("genitive") << "псориаза"
                                  << "псориаз";
        QTest::newRow("soft sign") << "мазь"
                                   << "маз";
        QTest::newRow("plural") << "мази"
                                << "маз";
        QTest::newRow("plural instrumental, capital") << "Мазями"
                                                      << "маз";
        QTest::newRow("adjective") << "вульгарный"
                                   << "вульгарн";
        QTest::newRow("ё folded first") << "Ёлками"
                                        << "елк";
        QTest::newRow("Latin untouched") << "Localis"
                                         << "localis";
        // No English endings are cut: the plural s stays, so Latin words match as they are
        // spelled.
        QTest::newRow("Latin plural untouched") << "papules"
                                                << "papules";
        QTest::newRow("number untouched") << "2024"
                                          << "2024";
    }
    void stems()
    {
        QFETCH(QString, word);
        QFETCH(QString, stem);
        RussianStemmer stemmer;
        const QList<QByteArray> words = folded_words(word);
        // QCOMPARE leaves the function when it fails, so first() below is not reached with an
        // empty list.
        QCOMPARE(words.size(), 1);
        QCOMPARE(decode_cp1251(stemmer.stem(words.first())), stem);
    }

    // Expected terms are in the notation of shown(). The words appear folded but not stemmed
    // ("any:мази", not "маз"), so finding the other forms is not the parser's work.
    void queries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QString>("problem");
        const QString none;
        QTest::newRow("words are ANDed, each in any form") << "Псориаз  мази"
                                                           << "any:псориаз, any:мази" << none;
        QTest::newRow("quoted phrase") << "\"мазь Бетаметазон\" зуд"
                                       << "exact:мазь|бетаметазон, any:зуд" << none;
        QTest::newRow("quoted word is exact") << "\"мази\""
                                              << "exact:мази" << none;
        QTest::newRow("prefix") << "псор*"
                                << "prefix:псор" << none;
        // The star after the closing quote applies to the last word: "мазь" must match whole,
        // "бет" may be continued.
        QTest::newRow("prefix phrase") << "\"мазь бет\"*"
                                       << "prefix:мазь|бет" << none;
        // Latin words and numbers have no Russian forms to look for, so they become exact terms
        // even without quotes.
        QTest::newRow("Latin and numbers exact") << "RW 1234"
                                                 << "exact:rw, exact:1234" << none;
        // Typed without spaces, it is one term. Its parts must then stand next to each other in
        // order, where three separate terms would match numbers scattered over the protocol.
        QTest::newRow("a date is a phrase") << "01.02.2024"
                                            << "exact:01|02|2024" << none;
        QTest::newRow("hyphenated word is a phrase") << "кожно-венерологический"
                                                     << "exact:кожно|венерологический" << none;
        QTest::newRow("unclosed quote runs to the end") << "зуд \"мазь бет"
                                                        << "any:зуд, exact:мазь|бет" << none;
        // Neither terms nor a problem: input without words is treated as an empty query, not as a
        // mistake.
        QTest::newRow("signs alone are nothing") << "* - \"\" №"
                                                 << "" << none;
        // The term is still returned beside the message, so a caller has to look at problem and
        // not judge by whether there are terms.
        QTest::newRow("one letter is too short a prefix")
            << "п*"
            << "prefix:п"
            << "Перед «*» наберите не меньше двух букв или цифр начала слова.";
    }
    void queries()
    {
        QFETCH(QString, typed);
        QFETCH(QString, terms);
        QFETCH(QString, problem);
        const TextQuery q = parse_text_query(typed);
        QCOMPARE(shown(q), terms);
        QCOMPARE(q.problem, problem);
    }

    // The date is read as day, month, year: 01_02_2024 is the first of February.
    void protocol_names_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QDate>("date");
        QTest::newRow("registered") << "Иванов И.И. 01_02_2024.txt"
                                    << "Иванов И.И." << QDate(2024, 2, 1);
        // The counter in brackets belongs to neither the patient nor the date.
        QTest::newRow("second of the name") << "Иванов И.И. 01_02_2024 (2).txt"
                                            << "Иванов И.И." << QDate(2024, 2, 1);
        // Takes the name from the function that makes such names, so writer and reader cannot
        // drift apart unnoticed.
        QTest::newRow("as registration names it")
            << protocol_file_name("Петров П.П.", QDate(2024, 3, 5), 3) << "Петров П.П." << QDate(2024, 3, 5);
        QTest::newRow("upper case extension") << "Петров 31_12_2023.TXT"
                                              << "Петров" << QDate(2023, 12, 31);
        // February has no 31st day, so there is no date, and the digits stay in the patient's name
        // instead of being dropped.
        QTest::newRow("no such day") << "Петров 31_02_2023.txt"
                                     << "Петров 31_02_2023" << QDate();
        QTest::newRow("no date") << "заметки.txt"
                                 << "заметки" << QDate();
    }
    void protocol_names()
    {
        QFETCH(QString, file);
        QFETCH(QString, patient);
        QFETCH(QDate, date);
        const ProtocolName parsed = parse_protocol_name(file);
        QCOMPARE(parsed.patient, patient);
        // A missing date becomes an invalid QDate, which equals the invalid one given in the rows
        // without a date.
        QCOMPARE(parsed.date.value_or(QDate()), date);
    }

    void search_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("found");
        // An invalid date marks an open end; search() turns it into an unset optional.
        const QDate open;
        QTest::newRow("any form, newest first, same day by time")
            << "псориаз"
            << "" << open << open << QStringList{kIvanova, kIvanov, kSidorov};
        QTest::newRow("another form finds the same") << "ПСОРИАЗОМ"
                                                     << "" << open << open << QStringList{kIvanova, kIvanov, kSidorov};
        // Three forms meet here: the query has "мази", one file "мазями", the other "мазь".
        QTest::newRow("мази finds мазь and мазями") << "мази"
                                                    << "" << open << open << QStringList{kPetrov, kIvanov};
        QTest::newRow("words ANDed") << "псориаз мазь"
                                     << "" << open << open << QStringList{kIvanov};
        QTest::newRow("phrase in order") << "\"мазь бетаметазон\""
                                         << "" << open << open << QStringList{kIvanov};
        QTest::newRow("phrase out of order") << "\"бетаметазон мазь\""
                                             << "" << open << open << QStringList{};
        // Nothing is found because the archive has "мазь" and "мазями" but not "мази" itself;
        // quotes switch the other forms off.
        QTest::newRow("phrase is exact") << "\"мази\""
                                         << "" << open << open << QStringList{};
        QTest::newRow("prefix") << "псор*"
                                << "" << open << open << QStringList{kFedorov, kIvanova, kIvanov, kSidorov};
        QTest::newRow("prefix phrase") << "\"мазь бет\"*"
                                       << "" << open << open << QStringList{kIvanov};
        QTest::newRow("number") << "1234"
                                << "" << open << open << QStringList{kPetrov};
        QTest::newRow("Latin, any case") << "LOCALIS status"
                                         << "" << open << open << QStringList{kSidorov};
        QTest::newRow("е finds ё") << "елочный"
                                   << "" << open << open << QStringList{kFedorov};
        // The word stands in the file names and not in the texts. The .doc file also begins with
        // it and must stay out.
        QTest::newRow("the name from the file name") << "иванов*"
                                                     << "" << open << open << QStringList{kIvanova, kIvanov};
        QTest::newRow("undated: the file's day") << "экземой"
                                                 << "" << open << open << QStringList{kUndated};
        // The first day counts: both protocols of 10 January are in. The next row ends on 9
        // January and loses both, which pins the border from the other side.
        QTest::newRow("from a day") << "псориаз"
                                    << "" << QDate(2024, 1, 10) << open << QStringList{kIvanova, kIvanov};
        QTest::newRow("up to a day") << "псориаз"
                                     << "" << open << QDate(2024, 1, 9) << QStringList{kSidorov};
        // With no words typed, the dates alone choose the protocols, still newest first: 5 March,
        // then 15 February.
        QTest::newRow("dates alone") << ""
                                     << "" << QDate(2024, 2, 1) << QDate(2024, 12, 31) << QStringList{kFedorov, kPetrov};
        // The name box takes part of a name in any case, with no star needed.
        QTest::newRow("name box narrows the words") << "псориаз"
                                                    << "иван" << open << open << QStringList{kIvanova, kIvanov};
        QTest::newRow("name box and no such words") << "псориаз"
                                                    << "Петров" << open << open << QStringList{};
        QTest::newRow("a word nowhere") << "псориаз крапивница"
                                        << "" << open << open << QStringList{};
    }
    void search()
    {
        QFETCH(QString, words);
        QFETCH(QString, name);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, found);
        Archive a;
        a.fill();
        const TextSearchResult r = a.find(words, name, from.isValid() ? std::optional(from) : std::nullopt,
                                          to.isValid() ? std::optional(to) : std::nullopt);
        QCOMPARE(names_of(r), found);
        // The small archive stays below the display limit, so the total and the number shown must
        // agree.
        QCOMPARE(r.total, found.size());
        QVERIFY(r.complete);
    }

    void found_protocol_whole()
    {
        Archive a;
        a.fill();
        // One term is met by the text and the other by the file name, so both kinds of marks can
        // be checked on a single hit.
        const TextSearchResult r = a.find("бетаметазон иванов*");
        QCOMPARE(r.shown.size(), 1);
        const FoundProtocol& p = r.shown.first();
        QCOMPARE(p.file_name, kIvanov);
        QCOMPARE(p.date, QDate(2024, 1, 10));
        QCOMPARE(p.line, QString("Назначено: мазь бетаметазон."));
        // A mark is a start and a length in characters. "Назначено: " takes 11, "мазь " five more,
        // so the word starts at 16 and is 11 long.
        QCOMPARE(p.line_marks, (QList<TextMark>{{16, 11}}));
        QCOMPARE(p.name_marks, (QList<TextMark>{{0, 6}}));
        QCOMPARE(a.find("экзема").shown.first().date, QDate(2022, 6, 1));
    }

    void matched_lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("forms"); // of the query's one any-form term
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<TextMark>>("marks");
        // The middle line has both terms, its neighbours one at most. Marks follow the line and
        // not the query, and the repeated word is marked twice: at 0, 9 and 22.
        QTest::newRow("line with most terms wins") << "зуд\r\nпсориаз, мазь и снова мазь\r\nмазь"
                                                   << "мазь псориаз" << QStringList{} << "псориаз, мазь и снова мазь"
                                                   << QList<TextMark>{{0, 7}, {9, 4}, {22, 4}};
        QTest::newRow("first of equal lines") << "мазь\r\nмазь"
                                              << "мазь" << QStringList{} << "мазь" << QList<TextMark>{{0, 4}};
        // Marking goes by the listed forms: "мазок" is not among them and stays unmarked, however
        // similar it looks.
        QTest::newRow("any form marks every form") << "Мази и мазью, не мазок"
                                                   << "мази" << QStringList{"мази", "мазью", "мазь"}
                                                   << "Мази и мазью, не мазок" << QList<TextMark>{{0, 4}, {7, 5}};
        // The mark runs from the first word to the end of the last, with both spaces between them:
        // 4 + 2 + 11 = 17 characters.
        QTest::newRow("phrase marked whole")
            << "нанести мазь  бетаметазон тонко"
            << "\"мазь бетаметазон\"" << QStringList{} << "нанести мазь  бетаметазон тонко" << QList<TextMark>{{8, 17}};
        QTest::newRow("prefix marks the whole word")
            << "Псориатическая триада"
            << "псор*" << QStringList{} << "Псориатическая триада" << QList<TextMark>{{0, 14}};
        QTest::newRow("LF alone ends a line too") << "один\nдва зуд\n"
                                                  << "зуд" << QStringList{"зуд"} << "два зуд" << QList<TextMark>{{4, 3}};
        // The line has 405 characters and the word starts at 201. The cut begins 32 characters
        // before it, at 169, and keeps 160. The leading ellipsis moves the mark by one: 201 - 169
        // + 1 = 33.
        const QString long_line = QString(200, 'a') + " зуд " + QString(200, 'b');
        QTest::newRow("long line cut shortly before the mark")
            << long_line << "зуд" << QStringList{"зуд"} << "…" + QString(31, 'a') + " зуд " + QString(124, 'b') + "…"
            << QList<TextMark>{{33, 3}};
    }
    void matched_lines()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QStringList, forms);
        QFETCH(QString, line);
        QFETCH(QList<TextMark>, marks);
        QList<ResolvedTerm> terms;
        for (const QueryTerm& t : parse_text_query(query).terms) {
            // Does by hand what the index does in a real search: gives an any-form term its list
            // of forms. A row without forms uses the typed word as its single form; exact and
            // prefix terms get none.
            ResolvedTerm r{t, {}};
            if (t.any_form)
                for (const QString& f : forms.isEmpty() ? QStringList{decode_cp1251(t.words.first())} : forms)
                    r.forms << encode_cp1251(f);
            terms << r;
        }
        // The name is left empty, so every term has to be found in the text.
        const TextMatch m = match_protocol(QByteArray(), encode_cp1251(text), terms);
        QVERIFY(m.all_found);
        QCOMPARE(m.line, line);
        QCOMPARE(m.line_marks, marks);
    }

    void at_most_500_shown_newest_first()
    {
        Archive a;
        // More than can be shown, so that total and shown differ.
        constexpr int kCount = 620;
        const QStringList names = ProtocolArchive::write(a.folder, kCount);
        QCOMPARE(names.size(), kCount);
        const TextSearchResult every = a.find("больной");
        QCOMPARE(every.total, kCount);
        QCOMPARE(every.shown.size(), kShownProtocols);
        // The written names run from oldest to newest, so the last name comes first. The last one
        // shown then lies one display limit from the end: with a limit of 500, at 620 - 500 = 120.
        QCOMPARE(every.shown.first().file_name, names.last());
        QCOMPARE(every.shown.last().file_name, names.at(kCount - kShownProtocols));
        // Every third holds "метка3": the count comes from the index, not from the shown ones.
        QCOMPARE(a.find("метка3").total, kCount / 3);
    }

    // Added, changed (by size or by time) and removed protocols; one changed without either is
    // not read again.
    void keeps_in_step_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("zud"); // found by "зуд" after the change
        QTest::addColumn<QStringList>("krapivnica"); // by "крапивница"
        QTest::newRow("nothing") << "" << QStringList{kFedorov} << QStringList{};
        QTest::newRow("added") << "add" << QStringList{"Новиков Н.Н. 01_04_2024.txt", kFedorov}
                               << QStringList{"Новиков Н.Н. 01_04_2024.txt"};
        QTest::newRow("changed in size") << "size" << QStringList{} << QStringList{kFedorov};
        QTest::newRow("changed in time") << "time" << QStringList{} << QStringList{kFedorov};
        QTest::newRow("same size and time is not read") << "same" << QStringList{kFedorov} << QStringList{};
        QTest::newRow("removed") << "remove" << QStringList{} << QStringList{};
    }
    void keeps_in_step()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, zud);
        QFETCH(QStringList, krapivnica);
        Archive a;
        a.fill();
        // Builds the index before the change, so the later pass has stored sizes and times to
        // compare with.
        QCOMPARE(names_of(a.find("зуд")), QStringList{kFedorov});
        const QString fedorov = a.path(kFedorov);
        // Read back from the disk rather than repeated from fill(), so the rewritten file gets the
        // very time the file system reports.
        const QDateTime time = QFileInfo(fedorov).lastModified();
        const qint64 size = QFileInfo(fedorov).size();
        // Pads the new text to the old length. One character is one byte in Windows-1251, so the
        // 76 bytes of the old file are matched by 74 characters and the line end.
        const QString same_size = QString("Жалобы на крапивница.").leftJustified(int(size) - 2, ' ') + "\r\n";
        if (change == "add")
            QVERIFY(a.add("Новиков Н.Н. 01_04_2024.txt", "Зуд, крапивница.\r\n"));
        else if (change == "size")
            QVERIFY(a.add(kFedorov, "Крапивница.\r\n", time));
        else if (change == "time")
            QVERIFY(a.add(kFedorov, same_size, time.addSecs(60)));
        else if (change == "same")
            QVERIFY(a.add(kFedorov, same_size, time));
        else if (change == "remove")
            QVERIFY(QFile::remove(fedorov));
        // Checks the set-up itself: "Крапивница." and the line end make 13 bytes, and the other
        // changes must leave the size alone. For a removed file the old size stands in, so the
        // comparison holds.
        QCOMPARE(QFileInfo(fedorov).exists() ? QFileInfo(fedorov).size() : size, change == "size" ? qint64(13) : size);
        QCOMPARE(names_of(a.find("зуд")), zud);
        QCOMPARE(names_of(a.find("крапивница")), krapivnica);
        // The same after the program starts again.
        a.reopen();
        QCOMPARE(names_of(a.find("зуд")), zud);
        // The small archive has six protocols; the .doc file is not counted.
        QCOMPARE(a.index->indexed_count(), change == "add" ? 7 : change == "remove" ? 5 : 6);
    }

    // A damaged or foreign index file is made anew without a word, and finds what it should.
    void damaged_index_is_made_anew_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("cut to half") << "half";
        QTest::newRow("zeroed in the middle") << "zeroed";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("another database") << "foreign";
        QTest::newRow("made for another folder") << "other folder";
    }
    void damaged_index_is_made_anew()
    {
        QFETCH(QString, damage);
        Archive a;
        a.fill();
        ProtocolArchive::write(a.folder, 300); // enough pages for damage in the middle to land in the index
        QCOMPARE(names_of(a.find("елочный")), QStringList{kFedorov});
        // The database has to be closed before its file is changed from outside.
        a.index.reset();
        // SQLite keeps recent changes in the -wal file and could read sound pages from it, hiding
        // the damage. Removing a file that is already gone does no harm.
        QFile::remove(a.index_path + "-wal");
        QFile::remove(a.index_path + "-shm");
        QFile f(a.index_path);
        const qint64 size = f.size();
        // Makes sure there are enough bytes for the cuts at a half and a third to reach stored
        // data.
        QVERIFY(size > 100000);
        if (damage == "garbage") {
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray junk(8192, '\0');
            for (char& c : junk)
                c = char(QRandomGenerator::global()->bounded(256));
            f.write(junk);
        } else if (damage == "half") {
            QVERIFY(f.resize(size / 2));
        } else if (damage == "zeroed") {
            // Opening for reading and writing keeps the content, where WriteOnly alone would empty
            // the file. The middle third is zeroed, so the start of the database still looks
            // right.
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(size / 3);
            f.write(QByteArray(int(size / 3), '\0'));
        } else if (damage == "empty") {
            // SQLite takes a file of no length for a new, empty database, so opening it gives no
            // error and the tables must be found missing.
            QVERIFY(f.resize(0));
        } else if (damage == "foreign") {
            // A sound database with a table that is not the index's own, so a check for damage
            // alone would not reject it.
            QVERIFY(f.remove());
            SqliteConnection other;
            QVERIFY(other.open(a.index_path));
            QVERIFY(other.exec("CREATE TABLE docs(x); INSERT INTO docs VALUES(1)"));
        } else {
            // The index file stays whole but describes the first folder. The new folder gets the
            // small archive without the 300 extra files, so "метка3" must find nothing there; a
            // hit would be left over from the old folder.
            a.folder = a.dir.filePath("Другая/Прот");
            QDir().mkpath(a.folder);
            a.fill();
        }
        // Writes out what is still buffered; without it the index could be opened before the
        // damage reaches the disk.
        f.close();
        a.reopen();
        TextSearchResult r = a.find("елочный");
        QCOMPARE(names_of(r), QStringList{kFedorov});
        r = a.find("метка3");
        // Every third of the 300 extra protocols has the word, hence 100 once the index is rebuilt
        // from the files.
        QCOMPARE(r.total, damage == "other folder" ? 0 : 100);
    }

    void vanished_folder_leaves_the_index()
    {
        Archive a;
        a.fill();
        QCOMPARE(a.find("псориаз").total, 3);
        const QString away = a.dir.filePath("away");
        QVERIFY(QDir().rename(a.folder, away));
        // A missing folder must not be taken for an emptied one, or the pass would remove all
        // entries and the next would have to read everything again.
        QCOMPARE(a.index->keep_in_step(), PassOutcome::FolderUnreachable);
        QVERIFY(QDir().rename(away, a.folder));
        // Asked before another pass runs, so the six are those kept from before and not read anew.
        QCOMPARE(a.index->indexed_count(), 6);
        QCOMPARE(a.find("псориаз").total, 3);
    }

    // The patients' texts stay the user's own, and nothing is made beside the protocols.
    void index_is_private_and_outside_the_folder()
    {
        Archive a;
        a.fill();
        // Hidden files are listed too, so a temporary or lock file left among the protocols would
        // show up.
        const QStringList before = QDir(a.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(a.find("псориаз").total, 3);
        QCOMPARE(QDir(a.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const QString path = a.index_path + suffix;
            // Qt reports the current user's rights in separate User flags beside the Owner ones;
            // they are masked out. What remains must be exactly read and write for the owner.
            if (QFileInfo::exists(path))
                QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner);
        }
        QCOMPARE(QFile::permissions(QFileInfo(a.index_path).absolutePath())
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
    }

    void long_pass_reports_and_cancels()
    {
        Archive a;
        ProtocolArchive::write(a.folder, 120);
        // 120 protocols in batches of ten give enough steps to stop in the middle.
        a.index->set_batch_size(10);
        std::atomic<bool> cancel{false};
        QList<qint64> reported;
        int searched_between = 0;
        IndexPassHooks hooks;
        hooks.cancel = &cancel;
        // Called once with 0 before anything is stored, then after each batch. Setting the flag at
        // 50 asks the pass to stop; it does not end it from here. A QCOMPARE in this lambda leaves
        // the lambda only, but its failure still counts for the test.
        hooks.progress = [&](qint64 done, qint64 total) {
            QCOMPARE(total, 120);
            reported << done;
            if (done >= 50)
                cancel = true;
        };
        hooks.between_batches = [&] {
            // What is stored so far is searchable, newest first.
            const TextSearchResult r = a.index->search({"больной", {}, {}, {}, kShownProtocols});
            // Relies on progress having been called before this hook, since last() needs a report
            // in the list. The search must see just the documents reported so far.
            QCOMPARE(r.total, reported.last());
            // The newest of the 120 is on top from the first batch on, so the pass has to read the
            // newest protocols first.
            if (r.total > 0)
                QCOMPARE(r.shown.first().file_name, ProtocolArchive::file_name(119, 120));
            ++searched_between;
        };
        QCOMPARE(a.index->keep_in_step(hooks), PassOutcome::Cancelled);
        QCOMPARE(reported, (QList<qint64>{0, 10, 20, 30, 40, 50}));
        QCOMPARE(searched_between, 5);
        // Cancelling keeps the batches already stored: five of ten.
        QCOMPARE(a.index->indexed_count(), 50);
        // The next pass goes on from there.
        QCOMPARE(a.index->keep_in_step(), PassOutcome::InStep);
        QCOMPARE(a.index->indexed_count(), 120);
        QCOMPARE(a.find("метка4").total, 30);
    }

    // Killed at random moments of a build, the index is taken up by the next pass and finds
    // exactly what a fresh index of the same folder finds.
    void survives_kill_during_build()
    {
        Archive a;
        constexpr int kCount = 3000;
        QStringList names = ProtocolArchive::write(a.folder, kCount);
        QCOMPARE(names.size(), kCount);
        // A fixed seed repeats the same waits and the same choice of files in each run; how far
        // the worker gets still depends on the machine.
        QRandomGenerator random(20);
        // A set, because one file may be drawn in two rounds and must then be counted once.
        QSet<int> rewritten;
        for (int round = 0; round < 6; ++round) {
            // Closes the index here so that the worker process has the file to itself.
            a.index.reset();
            QProcess child;
            // The worker wants exactly these three arguments; 50 is its batch size, so a full
            // build takes 3000 / 50 = 60 batches.
            child.start(KOVIR_INDEX_WORKER, {a.index_path, a.folder, "50"});
            QVERIFY(child.waitForStarted());
            // Wait for a few stored batches, then kill at a random moment of the next ones.
            const int batches = round;
            int seen = 0;
            // Counts the worker's lines, of which the first comes after listing the folder. Round
            // 0 waits for one line, round 5 for six. A worker that ends by itself ends the loop
            // through its state.
            while (seen <= batches && child.state() == QProcess::Running) {
                if (child.waitForReadyRead(5000))
                    seen += int(child.readAll().count('\n'));
            }
            // Between 0 and 14 milliseconds, so the kill is not tied to the moment a batch has
            // just been stored.
            QTest::qWait(int(random.bounded(15)));
            child.kill();
            // The process must be gone before the index is opened again below.
            child.waitForFinished();
            // The folder changes meanwhile: the next pass must see it.
            const int changed = int(random.bounded(kCount));
            rewritten.insert(changed);
            // Overwrites an existing protocol, so the count stays at 3000 while the file's former
            // words must disappear from the index.
            QVERIFY(a.add(names.at(changed), "Перезаписан заново.\r\n"));
            a.reopen();
            QCOMPARE(a.index->keep_in_step(), PassOutcome::InStep);
            QCOMPARE(a.index->indexed_count(), kCount);
            // Files rewritten in earlier rounds must still be found, so the expected number grows
            // with the set.
            QCOMPARE(a.find("перезаписан").total, rewritten.size());
        }
        Archive fresh;
        // Shares the protocols but keeps an index file in its own temporary folder. The
        // constructor has already opened an index on another folder, hence the reopen.
        fresh.folder = a.folder;
        fresh.reopen();
        for (const char* words : {"метка3", "метка7 метка2", "\"мазь бетаметазон\"", "псор*", "мази", "перезаписан"}) {
            const TextSearchResult resumed = a.find(words);
            const TextSearchResult made = fresh.find(words);
            // Totals cover all hits, the names below just those shown, so both are needed to
            // compare the two indexes.
            QCOMPARE(resumed.total, made.total);
            QCOMPARE(names_of(resumed), names_of(made));
        }
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTextIndex)
#include "tst_text_index.moc"
