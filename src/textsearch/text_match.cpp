#include "textsearch/text_match.h"

#include "textsearch/cp1251_words.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

namespace kovir {

namespace {

// A word of the text: where it stands and how many of its folded bytes count.
struct Token {
    qsizetype start = 0;
    qsizetype end = 0;
    int folded = 0;
};

void tokenize(const QByteArray& text, qsizetype from, qsizetype to, std::vector<Token>& tokens)
{
    tokens.clear();
    Cp1251Words::for_each(text.constData() + from, to - from, [&](qsizetype start, qsizetype end, const char*, int n) {
        tokens.push_back({from + start, from + end, n});
        return true;
    });
}

// Compares a word of the text with a folded query word, folding as it goes.
bool same(const QByteArray& text, const Token& token, const QByteArray& word, bool prefix)
{
    if (prefix ? token.folded < word.size() : token.folded != word.size())
        return false;
    const char* t = text.constData() + token.start;
    for (qsizetype i = 0; i < word.size(); ++i)
        if (Cp1251Words::fold(static_cast<unsigned char>(t[i])) != static_cast<unsigned char>(word[i]))
            return false;
    return true;
}

// How many tokens from position i on make the term; 0 when they do not.
int match_at(const ResolvedTerm& r, const QByteArray& text, const std::vector<Token>& tokens, std::size_t i)
{
    const QueryTerm& t = r.term;
    if (t.any_form) {
        for (const QByteArray& form : r.forms)
            if (same(text, tokens[i], form, false))
                return 1;
        return 0;
    }
    const auto k = static_cast<std::size_t>(t.words.size());
    if (i + k > tokens.size())
        return 0;
    for (std::size_t j = 0; j < k; ++j)
        if (!same(text, tokens[i + j], t.words.at(qsizetype(j)), t.prefix && j + 1 == k))
            return 0;
    return static_cast<int>(k);
}

quint64 bit(int term)
{
    return quint64(1) << std::min(term, 63); // a query of more than 64 terms counts the rest as one
}

// The terms found among tokens, and the marks of their places (relative to base).
quint64 find_terms(const QByteArray& text, const std::vector<Token>& tokens, const QList<ResolvedTerm>& terms,
                   qsizetype base, QList<TextMark>* marks)
{
    quint64 found = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        for (int t = 0; t < terms.size(); ++t) {
            const int k = match_at(terms.at(t), text, tokens, i);
            if (!k)
                continue;
            found |= bit(t);
            if (marks) {
                const int start = int(tokens[i].start - base);
                const int end = int(tokens[i + std::size_t(k) - 1].end - base);
                // Marks come in order of their start; one that overlaps the last joins it.
                if (!marks->isEmpty() && start <= marks->last().start + marks->last().length)
                    marks->last().length
                        = std::max(marks->last().start + marks->last().length, end) - marks->last().start;
                else
                    marks->append({start, end - start});
            }
        }
    }
    return found;
}

// Cuts a long line shortly before its first mark and moves the marks along.
void cut_around_marks(QString& line, QList<TextMark>& marks, int shown)
{
    if (line.size() <= shown)
        return;
    const QString ellipsis = QStringLiteral("…");
    // The first mark stays near the start, where a narrow list still shows it.
    const int first = marks.isEmpty() ? 0 : marks.first().start;
    const int from = std::max(0, first - shown / 5);
    QString cut = line.mid(from, shown);
    int shift = -from;
    if (from > 0) {
        cut.prepend(ellipsis);
        shift += static_cast<int>(ellipsis.size());
    }
    if (from + shown < line.size())
        cut.append(ellipsis);
    QList<TextMark> moved;
    for (const TextMark& m : marks) {
        const int start = std::max(m.start, from);
        const int end = std::min(m.start + m.length, from + shown);
        if (start < end)
            moved.append({start + shift, end - start});
    }
    line = cut;
    marks = moved;
}

} // namespace

TextMatch match_protocol(const QByteArray& name, const QByteArray& text, const QList<ResolvedTerm>& terms,
                         int shown_line_length)
{
    TextMatch match;
    const quint64 every = terms.size() >= 64 ? ~quint64(0) : (quint64(1) << terms.size()) - 1;
    std::vector<Token> tokens;
    tokenize(name, 0, name.size(), tokens);
    quint64 found = find_terms(name, tokens, terms, 0, &match.name_marks);

    // The line that holds the most different terms, the first of equals; a line with all of them
    // ends the search, so a long protocol is read only as far as needed.
    int best_count = 0;
    qsizetype best_start = 0, best_end = 0;
    QList<TextMark> marks;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        if (end > start && text.at(end - 1) == '\r')
            --end;
        tokenize(text, start, end, tokens);
        marks.clear();
        const quint64 on_line = find_terms(text, tokens, terms, start, &marks);
        found |= on_line;
        if (std::popcount(on_line) > best_count) {
            best_count = std::popcount(on_line);
            best_start = start;
            best_end = end;
            match.line_marks = marks;
        }
        if (on_line == every)
            break;
        start = next;
    }
    if (found != every) {
        // A phrase may run over a line break, as the index sees it.
        tokenize(text, 0, text.size(), tokens);
        found |= find_terms(text, tokens, terms, 0, nullptr);
    }
    match.all_found = found == every;
    if (best_count > 0) {
        match.line = Cp1251Words::decode(QByteArrayView(text).sliced(best_start, best_end - best_start));
        cut_around_marks(match.line, match.line_marks, shown_line_length);
    }
    return match;
}

} // namespace kovir
