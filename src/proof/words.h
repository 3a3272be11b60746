#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace kovir {

// A piece of one line of text, in characters from the line's start.
struct TextSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The words of one line that a spelling check reads: runs of Cyrillic letters, parts joined by
// hyphens kept together ("крупно-мелкофестончатые"). Left out: words in Latin letters, words with
// a digit, single letters ("х", "в", "г"), and endings in brackets glued to a word, as the program
// writes them ("Поступил(а)", "Больной(-ая)", "лечился(лась)"). A Cyrillic word with a Latin letter
// slipped into it is read: that is a slip the eye does not see.
std::vector<TextSpan> checkable_words(QStringView line);

// How a dictionary keeps a word: in lower case, so it is accepted capitalised and in capitals too,
// unless a capital follows its first letter (an abbreviation: "ПЦР", "АлАт"), which stays as written.
QString dictionary_form(const QString& word);

// How many letters apart two words are: letters put in, left out, changed or two swapped (case aside).
int letters_apart(const QString& a, const QString& b);

// The parts of a hyphenated word, each a word of its own; the word itself when it has no hyphen.
QStringList word_parts(const QString& word);

} // namespace kovir
