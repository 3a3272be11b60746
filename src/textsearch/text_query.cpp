/*
 * Turns typed search text into a list of terms in one pass from left to right. The parser cuts out
 * quoted phrases and bare words, and add_term folds each into words, sets its flags and keeps the
 * first problem met. A chunk without words leaves no term, so the query can come back empty.
 */
#include "textsearch/text_query.h"

#include "textsearch/cp1251_words.h"

namespace kovir {

namespace {

// Adds the term for one chunk of the typed text (a quoted phrase or a bare word).
void add_term(TextQuery& query, const QString& chunk, bool quoted, bool prefix)
{
    QueryTerm term;
    term.words = folded_words(chunk);
    if (term.words.isEmpty())
        return;
    term.prefix = prefix;
    term.any_form = !quoted && !prefix && term.words.size() == 1 && Cp1251Words::has_cyrillic(term.words.first());
    // The term is still appended, so a caller has to look at problem too: a lone "п*" gives one
    // letter, 1 < 2.
    if (prefix && term.words.last().size() < kMinPrefixLetters && query.problem.isEmpty())
        query.problem = QStringLiteral("Перед «*» наберите не меньше двух букв или цифр начала слова.");
    query.terms.append(term);
}

} // namespace

TextQuery parse_text_query(const QString& typed)
{
    TextQuery query;
    qsizetype i = 0;
    const qsizetype n = typed.size();
    while (i < n) {
        const QChar c = typed.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            // A quote that is never closed runs to the end of the text.
            const qsizetype close = typed.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            const QString phrase = typed.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            const bool prefix = i < n && typed.at(i) == QLatin1Char('*');
            if (prefix)
                ++i;
            add_term(query, phrase, true, prefix);
        } else {
            qsizetype end = i;
            while (end < n && !typed.at(end).isSpace() && typed.at(end) != QLatin1Char('"'))
                ++end;
            QString word = typed.mid(i, end - i);
            const bool prefix = word.endsWith(QLatin1Char('*'));
            // Several stars count as one: "псор**" also leaves "псор".
            while (word.endsWith(QLatin1Char('*')))
                word.chop(1);
            add_term(query, word, false, prefix);
            i = end;
        }
    }
    return query;
}

} // namespace kovir
