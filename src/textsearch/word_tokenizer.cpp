/*
 * Gives a connection's FTS5 engine a tokenizer built on Cp1251Words. Registration first asks the
 * connection for the FTS5 interface and then hands it three callbacks, of which only tokenize does
 * real work.
 */
#include "textsearch/word_tokenizer.h"

#include "textsearch/cp1251_words.h"
#include "textsearch/text_index_library.h"

namespace kovir {

namespace {

int create(void*, const char**, int, Fts5Tokenizer** out)
{
    // The tokenizer keeps no state: any non-null handle will do.
    static int instance = 0;
    *out = reinterpret_cast<Fts5Tokenizer*>(&instance);
    return SQLITE_OK;
}

void destroy(Fts5Tokenizer*) { }

int tokenize(Fts5Tokenizer*, void* context, int, const char* text, int size,
             int (*token)(void*, int, const char*, int, int, int))
{
    int rc = SQLITE_OK;
    Cp1251Words::for_each(text, size, [&](qsizetype start, qsizetype end, const char* word, int n) {
        // The word passed on is folded, while start and end are byte offsets into the unfolded
        // text. A code other than SQLITE_OK stops the walk and goes back to FTS5.
        rc = token(context, 0, word, n, static_cast<int>(start), static_cast<int>(end));
        return rc == SQLITE_OK;
    });
    return rc;
}

fts5_api* fts5_of(sqlite3* db)
{
    const TextIndexLibrary& sqlite = *text_index_library(); // the connection is open
    fts5_api* api = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite.prepare_v2(db, "SELECT fts5(?1)", -1, &stmt, nullptr) == SQLITE_OK) {
        // FTS5 writes its interface through this pointer during the step; if that fails, api stays
        // null and registration returns SQLITE_ERROR.
        sqlite.bind_pointer(stmt, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite.step(stmt);
    }
    sqlite.finalize(stmt);
    return api;
}

} // namespace

int register_word_tokenizer(sqlite3* db)
{
    fts5_api* api = fts5_of(db);
    if (!api)
        return SQLITE_ERROR;
    fts5_tokenizer tokenizer{create, destroy, tokenize};
    return api->xCreateTokenizer(api, kWordTokenizer, nullptr, &tokenizer, nullptr);
}

} // namespace kovir
