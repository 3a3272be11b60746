#pragma once

#include <QString>

namespace kovir {

// The program's own modules, each holding a library that only one rarely used command needs, so
// that it is loaded then and not at every start. They lie in "../lib/koviron" from the program's
// folder, in the build folder as where the package installs them.
QString program_module_folder();

// Where the modules are looked for from now on; only before the first module is looked up (tests).
void set_program_module_folder(const QString& folder);

// The entry named entry of the module (e.g. "kovir_pdf_join" for libkovir_pdf_join.so), loaded now
// and never unloaded; null when the module or its entry is not there. Callers keep the result in a
// static of their own, so that it is looked up once by the first caller of any thread.
QFunctionPointer program_module_entry(const QString& module, const char* entry);

// The same entry as the function it is. Function is the type of the entry's declaration, in a header
// that the module's definition includes too, so that the lookup and the definition cannot differ.
template <typename Function>
Function* program_module_function(const QString& module, const char* entry)
{
    return reinterpret_cast<Function*>(program_module_entry(module, entry));
}

// The module's file as the user's message names it.
QString program_module_file(const QString& module);

// Why a command whose module does not load cannot be done, for the end of a message in Russian.
QString module_not_loaded_text(const QString& module);

} // namespace kovir
