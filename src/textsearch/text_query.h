#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kovir {

// One condition of a text search; a protocol must meet every one.
struct QueryTerm {
    QList<QByteArray> words; // folded Windows-1251 words, in order: one word or a phrase
    bool any_form = false; // a Cyrillic word typed alone: every word of its stem counts
    bool prefix = false; // the last word is only the beginning of a word

    bool operator==(const QueryTerm&) const = default;
};

struct TextQuery {
    QList<QueryTerm> terms;
    QString problem; // a message for the doctor when the text cannot be searched for
};

// What the "Текст" box means: words are ANDed; a word alone matches any of its forms ("мази"
// finds "мазь"); text in double quotes is a phrase of exactly these words in this order; a
// trailing "*" makes the last word a beginning ("псор*"). A word that holds a separator
// ("01.02.2024", "кожно-венерологический") is a phrase of its parts.
TextQuery parse_text_query(const QString& typed);

// The least a beginning must hold: a shorter one would match most of the archive.
inline constexpr int kMinPrefixLetters = 2;

} // namespace kovir
