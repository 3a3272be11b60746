#pragma once

struct sqlite3;

namespace kovir {

// The name the index's full-text table gives its tokenizer.
inline constexpr const char* kWordTokenizer = "kovir_words";

// Teaches the connection's full-text engine the protocols' words (Cp1251Words): the text and the
// queries are both Windows-1251, folded alike. Returns an SQLite result code.
int register_word_tokenizer(sqlite3* db);

} // namespace kovir
