#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

class QWidget;

namespace kovir {

class CommandRegistry;
class PagedDocument;
class Shell;
struct AppContext;

// The page of the current document, laid out by the paged renderer as every way out prints it.
std::shared_ptr<PagedDocument> paged_document_of(AppContext& context);

// The pages as a PDF file: A4, the fonts embedded; empty when it could not be made.
QByteArray pdf_of(const PagedDocument& pages, const QString& title);

// Keeps the PDF of what was printed at when in "Док/Печать"; when it cannot, a message over parent
// names the file.
void keep_printed(AppContext& context, QWidget* parent, const QByteArray& pdf, const QDateTime& when);

// "Предварительный просмотр": the pages in the print preview, modal; printing from it keeps the PDF.
void preview_document(AppContext& context, QWidget* parent);
// "Печать…" (Ctrl+P): the system's print dialog, then the printer.
void print_on_printer(AppContext& context, QWidget* parent);
// The pages through the system's print dialog `print` onto the printer the user picks, the job
// named title; false when he cancelled, or when the printer failed, which a message over parent says.
bool print_pages(QWidget* parent, const PagedDocument& pages, const QString& title);
// "Сохранить PDF…": a PDF file where the user says, in the save dialog `pdf_file`.
void save_pdf(AppContext& context, QWidget* parent);
// The file the user saves the PDF as, suggested first; empty when he cancels.
QString ask_pdf_file(QWidget* parent, const QString& suggested);

// "Печать" of the archive search: the latest kept PDF of the protocol file protocol_name, opened with
// the desktop's viewer; a message over parent when there is none or nothing opens it.
void open_kept_print(const AppContext& context, QWidget* parent, const QString& protocol_name);

void install_print_commands(CommandRegistry& commands, Shell& shell);

} // namespace kovir
