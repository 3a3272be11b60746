// Writes the medical supplement of the spelling dictionary at build time: every word of the
// program's own vocabularies and of the ICD-10 titles that Hunspell's Russian dictionary does not
// know, less the vocabularies' own misspellings (see misspelling_correction), which it lists apart.
//
//   medical_words_generator <mkb10.csv> <words out> <left-out list out>
#include "icd10/directory.h"
#include "proof/program_vocabulary.h"
#include "proof/spell_checker.h"
#include "proof/words.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <hunspell/hunspell.hxx>

#include <cstdio>
#include <thread>

using namespace kovir;

namespace {

// Word keys (lower case) and the form each was written in.
using Words = QMap<QString, QString>;

// What a vocabulary word was written with: a part before a hyphen ("очагово" of "очагово-сливной"),
// a word before a slash (the units: "мкмоль/л").
struct WordMarks {
    QSet<QString> combining;
    QSet<QString> units;
};

void add_words_of(Words& words, const QString& text, WordMarks* marks = nullptr)
{
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        for (const TextSpan& span : checkable_words(line)) {
            const QString word = line.mid(span.start, span.length);
            const qsizetype end = span.start + span.length;
            if (marks && end < line.size() && line[end] == u'/')
                marks->units.insert(word.toLower());
            const QStringList parts = word_parts(word);
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (checkable_words(parts[i]).size() != 1)
                    continue;
                words.insert(parts[i].toLower(), parts[i]);
                if (marks && i + 1 < parts.size())
                    marks->combining.insert(parts[i].toLower());
            }
        }
    }
}

std::optional<QStringList> icd_titles(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const std::shared_ptr<const icd10::Directory> directory = icd10::Directory::from_csv(file.readAll(), error);
    if (!directory)
        return std::nullopt;
    QStringList titles;
    for (const icd10::Record& record : directory->records()) {
        // Classes and blocks are written in capitals; their words are ordinary words.
        const QString title = record.title.toString();
        titles << (title == title.toUpper() ? title.toLower() : title);
    }
    return titles;
}

// A word of these other than except begins with the first five letters of key (all but its last,
// when it is shorter).
bool stem_written(const QString& key, const QString& except, std::initializer_list<const Words*> where)
{
    const QString stem = key.left(qMin<qsizetype>(5, key.size() - 1));
    for (const Words* words : where) {
        for (auto it = words->lowerBound(stem); it != words->cend() && it.key().startsWith(stem); ++it) {
            if (it.key() != except)
                return true;
        }
    }
    return false;
}

// One letter put in, left out or changed, not within the last two letters: a change there makes
// another form of the same word ("розеол", "розеола"); a space put in corrects no letter.
bool one_letter_correction(const QString& word, const QString& correction)
{
    const QString a = word.toLower(), b = correction.toLower();
    const qsizetype n = a.size(), m = b.size();
    if (qAbs(n - m) > 1 || a == b || b.contains(u' '))
        return false;
    qsizetype i = 0;
    while (i < n && i < m && a[i] == b[i])
        ++i;
    qsizetype j = 0;
    while (j < n - i && j < m - i && a[n - 1 - j] == b[m - 1 - j])
        ++j;
    return n - i - j <= 1 && m - i - j <= 1 && i < qMin(n, m) - 2;
}

struct Vocabularies {
    Words program;
    WordMarks marks;
    Words icd;
};

// Could the word be a misspelling at all? Not when the directory writes it too, nor when it is an
// abbreviation or a part of a word: three letters at most ("Соэ", "КЭК"), a capital after its first
// letter ("АлАт"), written with a dot ("связ.", "Относ.") or before a slash ("мкмоль/л") or before a
// hyphen ("очагово-"), the beginning of a longer word of the vocabularies ("Лейк" of "Лейкоциты");
// nor when another word begins as it does (a form of a word written elsewhere).
bool may_be_misspelt(const QString& key, const QString& form, const Vocabularies& v)
{
    if (v.icd.contains(key) || key.size() <= 3 || dictionary_form(form) != key)
        return false;
    if (vocabulary_abbreviations().contains(key) || v.marks.units.contains(key) || v.marks.combining.contains(key))
        return false;
    for (auto it = v.program.lowerBound(key); it != v.program.cend() && it.key().startsWith(key); ++it) {
        if (it.key().size() > key.size())
            return false;
    }
    return !stem_written(key, key, {&v.program, &v.icd});
}

// The vocabularies' own misspelling ("меется", "болелненные") is a word Hunspell offers a one-letter
// correction for, where that correction is a word the vocabularies write rightly elsewhere.
QString misspelling_correction(Hunspell& hunspell, const QString& form, const Vocabularies& v)
{
    for (const std::string& s : hunspell.suggest(form.toStdString())) {
        const QString suggestion = QString::fromStdString(s);
        if (one_letter_correction(form, suggestion) && stem_written(suggestion.toLower(), form.toLower(), {&v.program}))
            return suggestion;
    }
    return {};
}

bool write_lines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines.join(u'\n').toUtf8() + '\n');
    return file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: medical_words_generator <mkb10.csv> <words out> <left-out out>\n");
        return 2;
    }
    const std::optional<DictionaryFiles> files = find_russian_dictionary();
    if (!files) {
        std::fprintf(stderr, "The Russian Hunspell dictionary (Debian's hunspell-ru) is not installed.\n");
        return 1;
    }
    QString error;
    const std::optional<QStringList> titles = icd_titles(args[1], &error);
    if (!titles) {
        std::fprintf(stderr, "Cannot read %s: %s\n", qPrintable(args[1]), qUtf8Printable(error));
        return 1;
    }

    Vocabularies v;
    for (const QString& text : vocabulary_table_texts() + recipe_texts())
        add_words_of(v.program, text, &v.marks);
    for (const QString& title : *titles)
        add_words_of(v.icd, title);

    const QByteArray aff = QFile::encodeName(files->aff), dic = QFile::encodeName(files->dic);
    Hunspell hunspell(aff.constData(), dic.constData());
    auto known = [&](const QString& form) {
        return hunspell.spell(form.toStdString()) || hunspell.spell(dictionary_form(form).toStdString());
    };

    QSet<QString> supplement;
    QStringList suspects;
    for (auto it = v.icd.cbegin(); it != v.icd.cend(); ++it) {
        if (!known(it.value()))
            supplement.insert(dictionary_form(it.value()));
    }
    for (auto it = v.program.cbegin(); it != v.program.cend(); ++it) {
        if (known(it.value()))
            continue;
        if (may_be_misspelt(it.key(), it.value(), v))
            suspects << it.value();
        else
            supplement.insert(dictionary_form(it.value()));
    }

    // Suggestions are slow (tens of milliseconds a word): a dictionary per thread shares them out.
    const int threads = qBound(1, int(std::thread::hardware_concurrency()), 4);
    std::vector<QString> corrections(suspects.size());
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            Hunspell own(aff.constData(), dic.constData());
            for (qsizetype i = t; i < suspects.size(); i += threads)
                corrections[i] = misspelling_correction(own, suspects[i], v);
        });
    }
    for (std::thread& w : workers)
        w.join();

    QStringList left_out;
    for (qsizetype i = 0; i < suspects.size(); ++i) {
        if (corrections[i].isEmpty())
            supplement.insert(dictionary_form(suspects[i]));
        else
            left_out << suspects[i] + QStringLiteral(" → ") + corrections[i];
    }

    QStringList words(supplement.cbegin(), supplement.cend());
    words.sort();
    if (!write_lines(args[2], words) || !write_lines(args[3], left_out)) {
        std::fprintf(stderr, "Cannot write %s or %s\n", qPrintable(args[2]), qPrintable(args[3]));
        return 1;
    }
    std::printf("medical words: %lld; left out as misspellings: %s\n", qlonglong(words.size()),
                qPrintable(left_out.join(QStringLiteral(", "))));
    return 0;
}
