// The system's print dialog and print preview as a module of their own, loaded by printing.cpp at
// the first print: Qt Print Support and the print system's libraries it brings cost a fortieth of
// the program's start when linked into it.

#include "wordout/printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>

namespace {

// The printer set for the whole A4 sheet, as the pages are painted.
void prepare(QPrinter& printer, const kovir::PrintJob& job)
{
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(job.title);
    printer.setCreator(job.creator);
}

} // namespace

extern "C" kovir::PrintOutcome kovir_print_pages(QWidget* parent, const kovir::PrintJob& job, QString& printer_name)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, job);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("print"));
    dialog.setWindowTitle(QStringLiteral("Печать"));
    if (dialog.exec() != QDialog::Accepted)
        return kovir::PrintOutcome::Cancelled;
    printer_name = printer.printerName();
    return job.paint(printer) ? kovir::PrintOutcome::Printed : kovir::PrintOutcome::Failed;
}

extern "C" kovir::PrintOutcome kovir_preview_pages(QWidget* parent, const kovir::PrintJob& job)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, job);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("preview"));
    dialog.setWindowTitle(QStringLiteral("Предварительный просмотр"));
    dialog.setWindowModality(Qt::ApplicationModal);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job](QPrinter* target) { job.paint(*target); });
    // The dialog accepts once its print button has printed.
    return dialog.exec() == QDialog::Accepted ? kovir::PrintOutcome::Printed : kovir::PrintOutcome::Cancelled;
}
