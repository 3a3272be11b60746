/*
 * Looks up the module's table of library functions and hands the same pointer to every caller.
 */
#include "textsearch/text_index_library.h"

#include "store/program_module.h"

namespace kovir {

namespace {

const QString kTextIndexModule = QStringLiteral("kovir_text_index");

} // namespace

const TextIndexLibrary* text_index_library()
{
    // The initialiser runs once even with several threads calling, so a failed load stays null for
    // the whole run.
    static const TextIndexLibrary* const library = [] {
        auto* const entry
            = program_module_function<decltype(kovir_text_index_library)>(kTextIndexModule, "kovir_text_index_library");
        return entry ? entry() : nullptr;
    }();
    return library;
}

QString text_index_module_not_loaded_text()
{
    return module_not_loaded_text(kTextIndexModule);
}

} // namespace kovir
