/*
 * Passes printing and preview on to functions looked up by name in a module, and answers
 * Unavailable when a lookup gives null.
 */
#include "wordout/printing.h"

#include "store/program_module.h"

namespace kovir {

namespace {

const QString kPrintingModule = QStringLiteral("kovir_printing");

} // namespace

PrintOutcome print_with_dialog(QWidget* parent, const PrintJob& job, QString& printer_name)
{
    // Looked up once, at the first call; a null result is kept as well, so later calls do not try
    // again.
    static auto* const print
        = program_module_function<decltype(kovir_print_pages)>(kPrintingModule, "kovir_print_pages");
    return print ? print(parent, job, printer_name) : PrintOutcome::Unavailable;
}

PrintOutcome preview_pages(QWidget* parent, const PrintJob& job)
{
    static auto* const preview
        = program_module_function<decltype(kovir_preview_pages)>(kPrintingModule, "kovir_preview_pages");
    return preview ? preview(parent, job) : PrintOutcome::Unavailable;
}

QString printing_unavailable_text()
{
    return module_not_loaded_text(kPrintingModule);
}

} // namespace kovir
