#pragma once

#include <QString>
#include <QStringView>

namespace kovir::icd10 {

// A title's words as the look-up compares them: lower case, ё as е. A word is a run of letters and
// digits; everything else (spaces, commas, brackets, hyphens) separates words.

inline QChar fold_char(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') ? QChar(char16_t(u + ('a' - 'A'))) : ch;
    if (u >= 0x0410 && u <= 0x042F) // А..Я
        return QChar(char16_t(u + 0x20));
    if (u >= 0x0430 && u <= 0x044F)
        return ch;
    if (u == 0x0401 || u == 0x0451) // Ё, ё
        return QChar(char16_t(0x0435));
    return ch.toLower();
}

// Letters and digits, with the titles' own alphabets (Latin, Cyrillic) answered inline.
inline bool is_word_char(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    if ((u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451)
        return true;
    return ch.isLetterOrNumber();
}

inline bool is_space(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80)
        return u == ' ' || (u >= '\t' && u <= '\r');
    if (u >= 0x0400 && u <= 0x04FF)
        return false;
    return ch.isSpace();
}

// The folded character when ch belongs to a word, else 0: fold_char and is_word_char at once,
// for the build's pass over every title.
inline char16_t folded_word_char(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= 0x0430 && u <= 0x044F) // а..я, most of any title
        return u;
    if (u < 0x80) {
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            return u;
        return (u >= 'A' && u <= 'Z') ? char16_t(u + ('a' - 'A')) : char16_t(0);
    }
    const QChar folded = fold_char(ch);
    return is_word_char(folded) ? folded.unicode() : char16_t(0);
}

QString fold_text(QStringView text);

// Calls word(QStringView) for each word of an already folded text, in order.
template <typename Word>
void for_each_word(QStringView folded, Word&& word)
{
    const QChar* const begin = folded.data();
    const QChar* const end = begin + folded.size();
    const QChar* p = begin;
    while (p != end) {
        while (p != end && !is_word_char(*p))
            ++p;
        const QChar* start = p;
        while (p != end && is_word_char(*p))
            ++p;
        if (p != start)
            word(QStringView(start, p - start));
    }
}

} // namespace kovir::icd10
