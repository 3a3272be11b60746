#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace kovir {

// The system's print dialog and preview live in the module kovir_printing, loaded at the first
// print; these call it.

enum class PrintOutcome {
    Printed, // onto the printer, or from the preview's own print button
    Cancelled,
    Failed, // the printer refused the pages
    Unavailable, // the module does not load
};

struct PrintJob {
    QString title; // the print job's name
    QString creator;
    // Paints every page onto the printer; false when it could not.
    std::function<bool(QPagedPaintDevice&)> paint;
};

// The dialog `print` over parent, then the pages on the printer the user picked, whose name is
// printer_name then.
PrintOutcome print_with_dialog(QWidget* parent, const PrintJob& job, QString& printer_name);
// The preview `preview` over parent, modal.
PrintOutcome preview_pages(QWidget* parent, const PrintJob& job);

// Why nothing can be printed when the module does not load, for the end of a message.
QString printing_unavailable_text();

} // namespace kovir

// The module's entries, looked up by name; declared here so that the module's definitions and the
// lookups' types are checked against each other. The program and the module are built together,
// so the C++ types may cross.
extern "C" __attribute__((visibility("default"))) kovir::PrintOutcome
kovir_print_pages(QWidget* parent, const kovir::PrintJob& job, QString& printer_name);
extern "C" __attribute__((visibility("default"))) kovir::PrintOutcome kovir_preview_pages(QWidget* parent,
                                                                                          const kovir::PrintJob& job);
