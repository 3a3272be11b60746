#pragma once

#include "textsearch/text_query.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kovir {

// A query term as the archive holds it: for a word of any form, the words of the archive that
// share its stem (found through the index).
struct ResolvedTerm {
    QueryTerm term;
    QList<QByteArray> forms;
};

// A marked stretch of a shown text, in characters.
struct TextMark {
    int start = 0;
    int length = 0;
    bool operator==(const TextMark&) const = default;
};

struct TextMatch {
    bool all_found = false; // every term is in the name or in the text, as the index says
    QString line; // the line of the text that holds the most terms, cut near them
    QList<TextMark> line_marks;
    QList<TextMark> name_marks;
};

// The longest line shown; a longer one is cut from shortly before its first mark, "…" marking
// each cut.
inline constexpr int kShownLineLength = 160;

// Finds the terms in a protocol's patient name and text (both Windows-1251, the text with CR LF),
// the same way the index matches them.
TextMatch match_protocol(const QByteArray& name, const QByteArray& text, const QList<ResolvedTerm>& terms,
                         int shown_line_length = kShownLineLength);

} // namespace kovir
