/*
 * Splits a line into the words worth a spelling check and gives helpers for looking words up and
 * comparing them. checkable_words() cuts out runs of letters, digits and marks, then drops those
 * that checkable() or is_glued_ending() rules out. The other functions work on single words, and
 * nothing is kept between calls.
 */
#include "proof/words.h"

#include <QStringList>

#include <algorithm>

namespace kovir {

namespace {

bool is_word_char(QChar c)
{
    // Combining marks belong to the word, so a stress accent does not cut it in two.
    return c.isLetterOrNumber() || c.isMark();
}

bool is_hyphen(QChar c)
{
    return c == u'-' || c == u'\u2011';
}

// An ending such as "(а)" or "(-ая)" starts right after a letter: "word(" or "word(-".
bool is_glued_ending(QStringView line, qsizetype start)
{
    // For "Больной(-ая)" start is 9: the hyphen at 8 is stepped over, "(" is at 7 and the letter
    // "й" at 6, so the ending is left out.
    qsizetype i = start;
    if (i > 0 && is_hyphen(line[i - 1]))
        --i;
    return i >= 2 && line[i - 1] == u'(' && line[i - 2].isLetter();
}

bool checkable(QStringView word)
{
    int letters = 0;
    bool cyrillic = false;
    for (QChar c : word) {
        if (c.isDigit())
            return false;
        if (c.isLetter()) {
            cyrillic = cyrillic || c.script() == QChar::Script_Cyrillic;
            ++letters;
        }
    }
    return cyrillic && letters >= 2;
}

} // namespace

std::vector<TextSpan> checkable_words(QStringView line)
{
    std::vector<TextSpan> words;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        if (!is_word_char(line[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n) {
            if (is_word_char(line[i]))
                ++i;
            else if (is_hyphen(line[i]) && i + 1 < n && is_word_char(line[i + 1]) && i > start)
                ++i;
            else
                break;
        }
        const QStringView word = line.mid(start, i - start);
        if (checkable(word) && !is_glued_ending(line, start))
            words.push_back({start, i - start});
    }
    return words;
}

QString dictionary_form(const QString& word)
{
    for (qsizetype i = 1; i < word.size(); ++i) {
        if (word[i].isUpper())
            return word;
    }
    return word.toLower();
}

int letters_apart(const QString& a, const QString& b)
{
    const QString x = a.toLower(), y = b.toLower();
    const qsizetype n = x.size(), m = y.size();
    // Three rows of the distance table are enough for a swap of two neighbours.
    std::vector<int> before(m + 1), previous(m + 1), current(m + 1);
    for (qsizetype j = 0; j <= m; ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= m; ++j) {
            const int changed = x[i - 1] == y[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + changed});
            // For "зуд" and "узд", at i = 2 and j = 2 the crossed letters agree, and before[0] + 1
            // gives 1 where changing both would cost 2.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    // The last swap moved the finished row into previous; with an empty a it still holds 0 to m,
    // so the answer is m.
    return previous[m];
}

QStringList word_parts(const QString& word)
{
    QStringList parts;
    qsizetype from = 0;
    // Goes one step past the end to close the last part; empty parts, as between two hyphens, are
    // skipped.
    for (qsizetype i = 0; i <= word.size(); ++i) {
        if (i == word.size() || is_hyphen(word[i])) {
            if (i > from)
                parts << word.mid(from, i - from);
            from = i + 1;
        }
    }
    return parts;
}

} // namespace kovir
