// SQLite and Snowball's stemmer as a module of their own, loaded by text_index_library.cpp when the
// text index is first used, after the window has painted: linked into the program, the two
// libraries would lengthen every start.

#include "textsearch/text_index_library.h"

extern "C" const kovir::TextIndexLibrary* kovir_text_index_library()
{
    // Named, in the order of the table: one out of order does not compile, one left out is warned of.
    static const kovir::TextIndexLibrary library{
        .config = sqlite3_config,
        .open_v2 = sqlite3_open_v2,
        .close_v2 = sqlite3_close_v2,
        .extended_result_codes = sqlite3_extended_result_codes,
        .busy_timeout = sqlite3_busy_timeout,
        .exec = sqlite3_exec,
        .free = sqlite3_free,
        .errmsg = sqlite3_errmsg,
        .errstr = sqlite3_errstr,
        .total_changes = sqlite3_total_changes,
        .prepare_v2 = sqlite3_prepare_v2,
        .finalize = sqlite3_finalize,
        .bind_int64 = sqlite3_bind_int64,
        .bind_text = sqlite3_bind_text,
        .bind_blob = sqlite3_bind_blob,
        .bind_pointer = sqlite3_bind_pointer,
        .step = sqlite3_step,
        .reset = sqlite3_reset,
        .clear_bindings = sqlite3_clear_bindings,
        .column_int64 = sqlite3_column_int64,
        .column_blob = sqlite3_column_blob,
        .column_text = sqlite3_column_text,
        .column_bytes = sqlite3_column_bytes,
        .stemmer_new = sb_stemmer_new,
        .stemmer_delete = sb_stemmer_delete,
        .stemmer_stem = sb_stemmer_stem,
        .stemmer_length = sb_stemmer_length,
    };
    return &library;
}
