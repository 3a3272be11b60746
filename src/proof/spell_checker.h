#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kovir {

class SpellingEngine;

// Where the Russian dictionary of Hunspell lies (Debian's hunspell-ru: /usr/share/hunspell).
struct DictionaryFiles {
    QString aff;
    QString dic;
};
std::optional<DictionaryFiles> find_russian_dictionary();

// Whether the module that holds Hunspell loads; when it does not, why, for the end of a message.
bool spelling_available();
QString spelling_unavailable_text();

// Hunspell's Russian dictionary and the words added to it. Answers are kept per word, so a long
// document pays for each distinct word once. Not thread-safe: one thread at a time.
class SpellChecker {
public:
    // Empty when the files cannot be read or the module does not load.
    static std::unique_ptr<SpellChecker> open(const DictionaryFiles& files);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool knows(const QString& word);
    // Hunspell's corrections, best first, at most at_most of them.
    QStringList suggestions(const QString& word, int at_most = 5);

    // Words accepted from now on and offered among the corrections: one written in lower case is
    // also accepted capitalised and in capitals.
    void add_words(const QStringList& words);
    void remove_words(const QStringList& words);

private:
    explicit SpellChecker(std::unique_ptr<SpellingEngine> hunspell);

    std::unique_ptr<SpellingEngine> hunspell_;
    QHash<QString, bool> known_;
    QHash<QString, QStringList> suggested_;
};

} // namespace kovir
