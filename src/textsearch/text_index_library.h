#pragma once

#include <QString>

#include <libstemmer.h>
#include <sqlite3.h>

namespace kovir {

// The functions of SQLite and of Snowball's stemmer that the text index calls. The libraries are
// linked only into the module kovir_text_index (text_index_module.cpp), loaded at the index's
// first use rather than at every start; each member has its function's own type, so every call
// through the table is checked as a direct call would be.
struct TextIndexLibrary {
    decltype(&sqlite3_config) config;
    decltype(&sqlite3_open_v2) open_v2;
    decltype(&sqlite3_close_v2) close_v2;
    decltype(&sqlite3_extended_result_codes) extended_result_codes;
    decltype(&sqlite3_busy_timeout) busy_timeout;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_free) free;
    decltype(&sqlite3_errmsg) errmsg;
    decltype(&sqlite3_errstr) errstr;
    decltype(&sqlite3_total_changes) total_changes;
    decltype(&sqlite3_prepare_v2) prepare_v2;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_bind_int64) bind_int64;
    decltype(&sqlite3_bind_text) bind_text;
    decltype(&sqlite3_bind_blob) bind_blob;
    decltype(&sqlite3_bind_pointer) bind_pointer;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_reset) reset;
    decltype(&sqlite3_clear_bindings) clear_bindings;
    decltype(&sqlite3_column_int64) column_int64;
    decltype(&sqlite3_column_blob) column_blob;
    decltype(&sqlite3_column_text) column_text;
    decltype(&sqlite3_column_bytes) column_bytes;

    decltype(&sb_stemmer_new) stemmer_new;
    decltype(&sb_stemmer_delete) stemmer_delete;
    decltype(&sb_stemmer_stem) stemmer_stem;
    decltype(&sb_stemmer_length) stemmer_length;
};

// The table, from the module loaded by the first caller of any thread; null when the module is
// not there.
const TextIndexLibrary* text_index_library();

// Why the index cannot be used without its module, for the end of a message in Russian.
QString text_index_module_not_loaded_text();

} // namespace kovir

// The module's one entry, looked up by name; declared here so that the module's definition and the
// lookup's type are checked against each other.
extern "C" __attribute__((visibility("default"))) const kovir::TextIndexLibrary* kovir_text_index_library();
