#pragma once

#include <QByteArray>

struct sb_stemmer;

namespace kovir {

// Snowball's Russian stemmer over folded Windows-1251 words: "псориазом" and "псориаз" share the
// stem "псориаз", "мази" and "мазь" the stem "маз". One per thread: the stemmer keeps state.
// Snowball's is made at the first word, so that making an index loads none of its libraries.
class RussianStemmer {
public:
    RussianStemmer() = default;
    ~RussianStemmer();
    RussianStemmer(const RussianStemmer&) = delete;
    RussianStemmer& operator=(const RussianStemmer&) = delete;

    // A word without a Cyrillic letter (Latin, a number) is its own stem.
    QByteArray stem(const QByteArray& folded_word);

private:
    sb_stemmer* stemmer_ = nullptr;
};

} // namespace kovir
