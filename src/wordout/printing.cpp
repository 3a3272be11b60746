#include "wordout/printing.h"

#include "store/program_module.h"

namespace kovir {

namespace {

const QString kPrintingModule = QStringLiteral("kovir_printing");

using PrintPages = PrintOutcome (*)(QWidget*, const PrintJob&, QString&);
using PreviewPages = PrintOutcome (*)(QWidget*, const PrintJob&);

} // namespace

PrintOutcome print_with_dialog(QWidget* parent, const PrintJob& job, QString* printer_name)
{
    static const auto print = reinterpret_cast<PrintPages>(program_module_entry(kPrintingModule, "kovir_print_pages"));
    if (!print)
        return PrintOutcome::Unavailable;
    QString name;
    const PrintOutcome outcome = print(parent, job, name);
    if (printer_name)
        *printer_name = name;
    return outcome;
}

PrintOutcome preview_pages(QWidget* parent, const PrintJob& job)
{
    static const auto preview
        = reinterpret_cast<PreviewPages>(program_module_entry(kPrintingModule, "kovir_preview_pages"));
    return preview ? preview(parent, job) : PrintOutcome::Unavailable;
}

QString printing_unavailable_text()
{
    return module_not_loaded_text(kPrintingModule);
}

} // namespace kovir
