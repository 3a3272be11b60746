// Spelling: the words a check reads, Hunspell's Russian dictionary with the medical words made at
// build time, and the department's dictionary shared by the copies of the program.
#include "proof/proofreader.h"
#include "proof/spell_checker.h"
#include "proof/spell_loading.h"
#include "proof/words.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <hunspell/hunspell.hxx>

using namespace kovir;

namespace {

// Tests which words of a text are reported as misspelt, and how the department's word file holds
// up when several processes write to it. Spelling tests give a Proofreader a speller with the
// medical words added, then compare the flagged words in text order; until a speller is adopted,
// no word is flagged. Sharing tests start a worker program on the same folder and then read the
// file back, as words or as raw bytes. A Proofreader accepts a word added by another process only
// after refresh_department. Wherever a folder is used it is a fresh temporary one, so words do not
// leak between tests.
QStringList words_of(const QString& line)
{
    QStringList words;
    for (const TextSpan& span : checkable_words(line))
        words << line.mid(span.start, span.length);
    return words;
}

// The words of the slips a proofreader finds in a text.
QStringList flagged(Proofreader& proofreader, const QString& text)
{
    QStringList words;
    for (const TextSlip& s : proofreader.check_text(text)) {
        // Typography slips come in the same list and are dropped here, so odd spacing in a test
        // text does not disturb the comparison. A span counts from the start of its line;
        // line_start turns it into an index into the whole text.
        if (s.slip.kind == SlipKind::Spelling)
            words << text.mid(s.line_start + s.slip.span.start, s.slip.span.length);
    }
    return words;
}

// Builds a new speller on each call, because adopt_spelling takes ownership of the one it is
// given. The result is null when no dictionary is found or it cannot be opened; the medical words
// are added only once it is open.
std::unique_ptr<SpellChecker> medical_speller()
{
    const std::optional<DictionaryFiles> files = find_russian_dictionary();
    if (!files)
        return nullptr;
    auto speller = SpellChecker::open(*files);
    if (speller)
        speller->add_words(read_word_file(QStringLiteral(KOVIR_MEDICAL_WORDS)));
    return speller;
}

// A file that cannot be opened gives a marker instead of an empty array, so a failed comparison
// tells a missing file from an empty one.
QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT

private slots:
    void words_a_check_reads_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        // A bracket joined to a word is skipped with its contents: "лечился(лась)" gives
        // "лечился". The "с" stuck to the first bracket does not appear either, being a single
        // letter.
        QTest::newRow("endings in brackets") << QStringLiteral("Поступил(а)с жалобами. Больной(-ая) лечился(лась)")
                                             << QStringList{"Поступил", "жалобами", "Больной", "лечился"};
        QTest::newRow("a hyphenated word is one")
            << QStringLiteral("границы крупно-мелкофестончатые") << QStringList{"границы", "крупно-мелкофестончатые"};
        // "г/л" falls apart into single letters, and "МКБ-10" is dropped whole although "МКБ"
        // alone is three Cyrillic letters. Only "Эр" remains.
        QTest::newRow("Latin, digits and single letters are not read")
            << QStringLiteral("Hb 135 г/л; Эр 4,5 х 10^12/л; St. localis D<S МКБ-10 в") << QStringList{"Эр"};
        QTest::newRow("a Latin letter slipped into a Cyrillic word is read")
            << QStringLiteral("cыпь и зуд") << QStringList{"cыпь", "зуд"};
        QTest::newRow("a bracket after a space opens no ending")
            << QStringLiteral("ровные (гладкие)") << QStringList{"ровные", "гладкие"};
    }

    void words_a_check_reads()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QCOMPARE(words_of(line), words);
    }

    // The supplement holds only words the dictionary lacks, none of the vocabularies' misspellings,
    // and the clinical words the dictionary rejects.
    void the_medical_words_fill_the_dictionarys_gaps()
    {
        const std::optional<DictionaryFiles> files = find_russian_dictionary();
        QVERIFY2(files, "hunspell-ru is installed by scripts/setup");
        const QStringList supplement = read_word_file(QStringLiteral(KOVIR_MEDICAL_WORDS));
        // An empty or cut-off word file would pass the next check without testing anything, so the
        // size is checked first.
        QVERIFY(supplement.size() > 1000);
        // Hunspell is used directly, without the supplement; a SpellChecker with the medical words
        // added would know every one of them.
        Hunspell bare(QFile::encodeName(files->aff).constData(), QFile::encodeName(files->dic).constData());
        QStringList known;
        for (const QString& word : supplement) {
            if (bare.spell(word.toStdString()))
                known << word;
        }
        QCOMPARE(known, QStringList());
        // A misspelling let into the supplement would count as correct everywhere. "зффекта", for
        // one, must stay out for the next test to flag it.
        for (const char* misspelt : {"болелненные", "глюклза", "зффекта", "меется", "учавствует"})
            QVERIFY2(!supplement.contains(QString::fromUtf8(misspelt)), misspelt);
        for (const char* medical : {"пиодермия", "трихомониаз", "экскориаций", "эритематозно", "лейк", "соэ",
                                    "палочкояд", "ПЦР", "мкмоль", "эпиданамнез", "аллергоанамнез", "вздут"})
            QVERIFY2(supplement.contains(QString::fromUtf8(medical)), medical);
    }

    void misspellings_flagged_medical_words_not()
    {
        QTemporaryDir doc;
        Proofreader proofreader(doc.path());
        auto speller = medical_speller();
        QVERIFY(speller);
        proofreader.adopt_spelling(std::move(speller));
        // The text mixes "\r\n" and "\n", so the positions of flagged words are checked after both
        // kinds of line break.
        const QString text
            = QStringLiteral("Живот не вздут, учавствует в акте дыхания. Лимфатические узлы болелненные.\r\n"
                             "Эпиданамнез: пиодермия, трихомониаз, Экскориаций нет; меется склонность к диарее\n"
                             "Клинический анализ крови: Лейк 6,2; Соэ 12 мм/ч; Палочкояд 3 %; PCR ПЦР отрицательно; "
                             "Лечился(ась) без зффекта. ПИОДЕРМИЯ. Cыпь");
        // "Экскориаций", "Лейк" and "ПИОДЕРМИЯ" pass although the supplement is checked to hold
        // them in lower case: capitals do not make a word unknown. The last word looks right but
        // begins with a Latin "C", so it is flagged.
        QCOMPARE(flagged(proofreader, text), (QStringList{"учавствует", "болелненные", "меется", "зффекта", "Cыпь"}));
    }

    // Before the dictionary is read only typography is checked: no word is flagged on a guess.
    void without_the_dictionary_only_typography()
    {
        QTemporaryDir doc;
        Proofreader proofreader(doc.path());
        const std::vector<TextSlip> slips = proofreader.check_text(QStringLiteral("меется склонность ,к диарее"));
        // Both slips lie around the comma, which has a space before it and none after. "меется",
        // flagged once a speller is adopted, goes unreported here.
        QCOMPARE(slips.size(), size_t(2));
        for (const TextSlip& s : slips)
            QCOMPARE(s.slip.kind, SlipKind::Typography);
    }

    void the_patient_and_skipped_words_are_accepted()
    {
        QTemporaryDir doc;
        Proofreader proofreader(doc.path());
        proofreader.adopt_spelling(medical_speller());
        const QString text = QStringLiteral("Больной Шварценеггер-Кузьмичёв Эльдарбек, назначен тербинафин");
        QCOMPARE(flagged(proofreader, text), (QStringList{"Шварценеггер-Кузьмичёв", "Эльдарбек", "тербинафин"}));
        // Only a change of the generation is required, not a particular step, so the test does not
        // depend on how it is counted.
        const int generation = proofreader.generation();
        proofreader.set_patient_name(QStringLiteral("Шварценеггер-Кузьмичёв Эльдарбек Оглы"));
        QVERIFY(proofreader.generation() != generation);
        // The name is accepted word by word: the text has neither the patronymic nor the full name
        // in one piece, yet both of its name words pass, the hyphenated surname as a single word.
        QCOMPARE(flagged(proofreader, text), QStringList{"тербинафин"});
        // The name is accepted in capitals too, and a flagged word is returned as the text spells
        // it.
        QCOMPARE(flagged(proofreader, text.toUpper()), QStringList{"ТЕРБИНАФИН"});
        proofreader.skip_word(QStringLiteral("тербинафин"));
        QCOMPARE(flagged(proofreader, text), QStringList());
    }

    void suggestions_include_the_medical_words()
    {
        QTemporaryDir doc;
        Proofreader proofreader(doc.path());
        proofreader.adopt_spelling(medical_speller());
        // value(0) gives an empty string for an empty list, so a lack of suggestions fails the
        // comparison instead of reading out of range. The expected word is one the bare dictionary
        // rejects, so it can only come from the supplement.
        QCOMPARE(proofreader.suggestions(QStringLiteral("пиодремия")).value(0), QStringLiteral("пиодермия"));
        QVERIFY(proofreader.suggestions(QStringLiteral("меется")).contains(QStringLiteral("имеется")));
        QVERIFY(proofreader.suggestions(QStringLiteral("меется")).size() <= 5);
    }

    void letters_apart_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("apart");
        QTest::newRow("the same, case aside") << "Пациент"
                                              << "пациент" << 0;
        QTest::newRow("one changed") << "пациэнт"
                                     << "пациент" << 1;
        QTest::newRow("one put in") << "меется"
                                    << "имеется" << 1;
        // Two neighbouring letters changing places count as one step; with single-letter changes
        // alone this pair would be 2 apart.
        QTest::newRow("two swapped") << "пацинет"
                                     << "пациент" << 1;
        // One letter changed (т to щ) and three dropped at the end (ф, и, н) make 4.
        QTest::newRow("far") << "тербинафин"
                             << "щербина" << 4;
        QTest::newRow("from nothing") << ""
                                      << "зуд" << 3;
    }

    void letters_apart()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, apart);
        // Checked both ways round, since the distance must not depend on which word is the
        // misspelt one.
        QCOMPARE(kovir::letters_apart(a, b), apart);
        QCOMPARE(kovir::letters_apart(b, a), apart);
    }

    // "Исправить всё" takes Hunspell's correction only when it is the one and a slip of the pen away.
    void sure_corrections_only()
    {
        QTemporaryDir doc;
        Proofreader proofreader(doc.path());
        proofreader.adopt_spelling(medical_speller());
        QCOMPARE(proofreader.sure_correction(QStringLiteral("пациэнт")), QStringLiteral("пациент"));
        // The only suggestion is "щербина", 4 letters away by the table above, so being the sole
        // candidate does not make it sure.
        QCOMPARE(proofreader.suggestions(QStringLiteral("тербинафин")), QStringList{"щербина"});
        QCOMPARE(proofreader.sure_correction(QStringLiteral("тербинафин")), QString());
        // "имеется" is one letter away and among the suggestions, yet nothing is returned:
        // closeness alone is not enough either.
        QCOMPARE(proofreader.sure_correction(QStringLiteral("меется")), QString());
    }

    // One copy adds a word; another, running at the same time on the same folder, accepts it at
    // its next look at the file.
    void a_word_added_by_one_copy_is_accepted_by_another()
    {
        QTemporaryDir doc;
        Proofreader running(doc.path());
        running.adopt_spelling(medical_speller());
        const QString text = QStringLiteral("Назначен тербинафин и бетаметазон");
        QCOMPARE(flagged(running, text), (QStringList{"тербинафин", "бетаметазон"}));
        // Nothing has been written to the folder yet, so there is nothing new to read and the
        // answer is false.
        QVERIFY(!running.refresh_department());

        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QStringLiteral(KOVIR_DICTIONARY_WORKER), {doc.path(), QStringLiteral("тербинафин")});
        // False on a timeout and also when the worker could not be started; the exit code has
        // meaning only after this succeeds.
        QVERIFY(other.waitForFinished(20000));
        QCOMPARE(other.exitCode(), 0);

        QCOMPARE(flagged(running, text), (QStringList{"тербинафин", "бетаметазон"})); // not looked yet
        QVERIFY(running.refresh_department());
        QCOMPARE(flagged(running, text), QStringList{"бетаметазон"});
        // Added here too, the word is written once and the other copy's word stays.
        QCOMPARE(running.add_to_department(QStringLiteral("Бетаметазон")), std::nullopt);
        // Adding a word that is already there is a success, not an error, and writes no second
        // line.
        QCOMPARE(running.add_to_department(QStringLiteral("тербинафин")), std::nullopt);
        QCOMPARE(flagged(running, text), QStringList());
        // The bytes fix the format: UTF-8 without a byte order mark in a file the program creates,
        // "\r\n" after each word, the order of adding, and lower case even for "Бетаметазон".
        QCOMPARE(file_bytes(QDir(doc.path()).filePath(QStringLiteral("Словарь.txt"))),
                 QStringLiteral("тербинафин\r\nбетаметазон\r\n").toUtf8());
    }

    // Copies adding at the same moment: under the lock every word lands whole, on a line of its own.
    void copies_adding_at_once_lose_no_word()
    {
        QTemporaryDir doc;
        // A hand-edited file without a line break at its end.
        QFile hand(QDir(doc.path()).filePath(QStringLiteral("Словарь.txt")));
        QVERIFY(hand.open(QIODevice::WriteOnly));
        // The byte order mark must not become part of the first word, and the first word added
        // must begin on a new line, or it would merge with "цетиризин".
        hand.write(QByteArray("\xEF\xBB\xBF") + QStringLiteral("цетиризин").toUtf8());
        hand.close();
        QStringList expected{QStringLiteral("цетиризин")};
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int copy = 0; copy < 4; ++copy) {
            QStringList words;
            // Letters а to ш number the words and а to г the copies, so i = 2 in copy 1 gives
            // "слововкопииб". That makes 100 different words, 101 with the one written by hand.
            for (int i = 0; i < 25; ++i)
                words << QStringLiteral("слово%1копии%2").arg(QChar(u'а' + i)).arg(QChar(u'а' + copy));
            expected << words;
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QStringLiteral(KOVIR_DICTIONARY_WORKER), QStringList{doc.path()} + words);
            copies.push_back(std::move(p));
        }
        // Waiting starts only after all four are running; waiting inside the loop above would run
        // them one after another and leave the lock untested.
        for (auto& p : copies) {
            QVERIFY(p->waitForFinished(30000));
            QCOMPARE(p->exitCode(), 0);
        }
        DepartmentDictionary dictionary(doc.path());
        QVERIFY(dictionary.refresh());
        QStringList got(dictionary.words().cbegin(), dictionary.words().cend());
        // The order in which the processes get the lock varies from run to run, so both lists are
        // sorted before comparing.
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
        const QByteArray bytes = file_bytes(dictionary.path());
        // 101 line breaks for 101 words: none is written twice, none shares a line, and the last
        // line is closed as well.
        QCOMPARE(bytes.count('\n'), qsizetype(expected.size()));
        QVERIFY(!QFile::exists(QDir(doc.path()).filePath(QStringLiteral("Словарь.lock"))));
    }

    void what_cannot_be_added_is_said()
    {
        QTemporaryDir doc;
        // The folder is named but not created, so adding must fail with a message giving both the
        // file and the folder.
        DepartmentDictionary in_missing_folder(QDir(doc.path()).filePath(QStringLiteral("Док")));
        QCOMPARE(in_missing_folder.add(QStringLiteral("тербинафин")),
                 QStringLiteral("Слово «тербинафин» не добавлено в словарь отделения %1: папка %2 отсутствует или "
                                "недоступна.")
                     .arg(QDir::toNativeSeparators(in_missing_folder.path()),
                          QDir::toNativeSeparators(QDir(doc.path()).filePath(QStringLiteral("Док")))));
        DepartmentDictionary dictionary(doc.path());
        QCOMPARE(dictionary.add(QStringLiteral("два слова")),
                 QStringLiteral("Слово «два слова» не добавлено в словарь отделения %1: в словаре отделения слово "
                                "пишется одной строкой, без пробелов.")
                     .arg(QDir::toNativeSeparators(dictionary.path())));
        // A refused word must not leave an empty dictionary file behind.
        QVERIFY(!QFile::exists(dictionary.path()));
    }

    // The dictionary is read on a thread: the start does not wait for it.
    void the_dictionary_loads_in_the_background()
    {
        SpellLoading loading(QStringLiteral(KOVIR_MEDICAL_WORDS));
        QSignalSpy finished(&loading, &SpellLoading::finished);
        // Runs the event loop until the signal comes, and gives false after 20 seconds without it.
        // The speller is taken only after that.
        QVERIFY(finished.wait(20000));
        std::unique_ptr<SpellChecker> speller = loading.take();
        QVERIFY(speller);
        QVERIFY(speller->knows(QStringLiteral("Пиодермия")));
        QVERIFY(!speller->knows(QStringLiteral("меется")));
    }
};

// Starts a QCoreApplication, so no display is needed, while the event loop that the signal wait
// depends on is there.
QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
