#include "wordout/docx_package.h"

#include "store/program_module.h"

namespace kovir {

namespace {

const QString kZipModule = QStringLiteral("kovir_docx_zip");

// Loaded once, by the first caller of any thread; null when the module is not there.
auto* zip_entry()
{
    static auto* const entry = program_module_function<decltype(kovir_zip_parts)>(kZipModule, "kovir_zip_parts");
    return entry;
}

} // namespace

QString zipping_unavailable_text()
{
    return zip_entry() ? QString() : module_not_loaded_text(kZipModule);
}

QByteArray zip_parts(const std::vector<ZipPart>& parts)
{
    auto* const entry = zip_entry();
    if (!entry)
        return {};
    QByteArray out;
    entry(parts, out);
    return out;
}

} // namespace kovir
