#include "wordout/pdf_join.h"

#include "store/program_module.h"

namespace kovir {

namespace {

// Loaded once, by the first caller of any thread; null when the module is not there.
auto* join_pdfs()
{
    static auto* const join
        = program_module_function<decltype(kovir_join_pdfs)>(QStringLiteral("kovir_pdf_join"), "kovir_join_pdfs");
    return join;
}

} // namespace

bool pdf_joining_available()
{
    return join_pdfs() != nullptr;
}

QByteArray joined_pdf(const std::vector<QByteArray>& files)
{
    auto* const join = join_pdfs();
    if (!join)
        return {};
    QByteArray out;
    join(files, out);
    return out;
}

} // namespace kovir
