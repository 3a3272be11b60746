#include "wordout/pdf_join.h"

#include "store/program_module.h"

namespace kovir {

namespace {

using JoinPdfs = void (*)(const std::vector<QByteArray>&, QByteArray&);

// Loaded once, by the first caller of any thread; null when the module is not there.
JoinPdfs join_pdfs()
{
    static const auto join
        = reinterpret_cast<JoinPdfs>(program_module_entry(QStringLiteral("kovir_pdf_join"), "kovir_join_pdfs"));
    return join;
}

} // namespace

bool pdf_joining_available()
{
    return join_pdfs() != nullptr;
}

QByteArray joined_pdf(const std::vector<QByteArray>& files)
{
    const JoinPdfs join = join_pdfs();
    if (!join)
        return {};
    QByteArray out;
    join(files, out);
    return out;
}

} // namespace kovir
