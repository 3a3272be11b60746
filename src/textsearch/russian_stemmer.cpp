/*
 * Passes a word to Snowball and back: cp1251 to UTF-8, stemmed, then cp1251 again, so that the
 * stem has the encoding of the word given. Where no stem can be had, the word comes back
 * unchanged.
 */
#include "textsearch/russian_stemmer.h"

#include "textsearch/cp1251_words.h"
#include "textsearch/text_index_library.h"

namespace kovir {

RussianStemmer::~RussianStemmer()
{
    // A stemmer exists only if the library was there to make it, so the pointer needs no check
    // here.
    if (stemmer_)
        text_index_library()->stemmer_delete(stemmer_);
}

QByteArray RussianStemmer::stem(const QByteArray& folded_word)
{
    if (!Cp1251Words::has_cyrillic(folded_word))
        return folded_word;
    const TextIndexLibrary* library = text_index_library();
    if (!library)
        return folded_word; // without the module the index is not used: nothing is stemmed
    if (!stemmer_) {
        stemmer_ = library->stemmer_new("russian", "UTF_8");
        Q_ASSERT(stemmer_);
        if (!stemmer_)
            return folded_word;
    }
    const QByteArray utf8 = Cp1251Words::decode(folded_word).toUtf8();
    const sb_symbol* stemmed = library->stemmer_stem(stemmer_, reinterpret_cast<const sb_symbol*>(utf8.constData()),
                                                     static_cast<int>(utf8.size()));
    if (!stemmed)
        return folded_word; // out of memory: the word itself still finds itself
    // Copied at once: the buffer belongs to the stemmer, and the next word overwrites it.
    const QByteArray stem_utf8(reinterpret_cast<const char*>(stemmed), library->stemmer_length(stemmer_));
    return Cp1251Words::encode(QString::fromUtf8(stem_utf8));
}

} // namespace kovir
