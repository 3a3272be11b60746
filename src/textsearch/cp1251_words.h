#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>

namespace kovir {

// The words of a Windows-1251 text as the text index sees them: a run of letters or a run of
// digits, folded to lower case with "ё" as "е". A letter next to a digit starts a new word, so
// "10мг" is "10" and "мг", as the doctor would also have written "10 мг".
class Cp1251Words {
public:
    static constexpr int kMaxWordBytes = 100; // a longer run is cut there: no real word is that long

    // The folded byte of a letter or digit, 0 for a byte that is no part of a word.
    static unsigned char fold(unsigned char byte) { return table().fold[byte]; }
    static bool is_digit(unsigned char byte) { return byte >= '0' && byte <= '9'; }
    // True for a folded Cyrillic letter: only such words have a Russian stem.
    static bool is_cyrillic(unsigned char folded) { return table().cyrillic[folded]; }
    static bool has_cyrillic(const QByteArray& folded_word);

    // The code page by table: the index converts every name and every shown line, and Qt's own
    // converter costs a setup on each call. Outside the code page a character becomes "?" (a
    // surrogate pair one "?"), as in the protocols themselves.
    static QString decode(QByteArrayView bytes);
    static QByteArray encode(QStringView text);

    // Calls word(start, end, folded, folded_size) for every word of text, start and end being
    // byte offsets into text. Stops early when word returns false.
    template <class F>
    static void for_each(const char* text, qsizetype size, F&& word);

private:
    struct Table {
        std::array<unsigned char, 256> fold{};
        std::array<bool, 256> cyrillic{};
        std::array<char16_t, 256> to_unicode{};
        std::array<unsigned char, 65536> from_unicode{}; // 0: not in the code page (but for U+0000)
    };
    static const Table& table();
};

// The folded words of a typed text (characters outside Windows-1251 separate words).
QList<QByteArray> folded_words(const QString& text);

template <class F>
void Cp1251Words::for_each(const char* text, qsizetype size, F&& word)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const Table& t = table();
    char folded[kMaxWordBytes];
    qsizetype i = 0;
    while (i < size) {
        while (i < size && t.fold[bytes[i]] == 0)
            ++i;
        if (i >= size)
            break;
        const qsizetype start = i;
        const bool digits = is_digit(bytes[i]);
        int n = 0;
        while (i < size && t.fold[bytes[i]] != 0 && is_digit(bytes[i]) == digits) {
            if (n < kMaxWordBytes)
                folded[n++] = static_cast<char>(t.fold[bytes[i]]);
            ++i;
        }
        if (!word(start, i, static_cast<const char*>(folded), n))
            return;
    }
}

} // namespace kovir
