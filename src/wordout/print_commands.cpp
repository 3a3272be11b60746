/*
 * Sends the current case's document to the preview, a printer or a PDF file, and keeps a PDF copy
 * of what went out. Each command lays the document out afresh through paged_document_of, so it
 * shows the case as it stands at that moment. The pages then go to a print job or to pdf_of, and
 * after success the PDF goes to keep_printed. Opening a kept print takes another way, from a
 * protocol name to a file in the print folder.
 */
#include "wordout/print_commands.h"

#include "app/app_context.h"
#include "app/command_registry.h"
#include "app/current_case.h"
#include "app/dates.h"
#include "app/document.h"
#include "app/product.h"
#include "app/shell.h"
#include "records/journal.h"
#include "records/protocol_name.h"
#include "store/atomic_file.h"
#include "widgets/messages.h"
#include "wordout/kept_prints.h"
#include "wordout/paged_document.h"
#include "wordout/paged_word_output.h"
#include "wordout/print_document.h"
#include "wordout/printing.h"
#include "wordout/word_processor.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace kovir {

namespace {

QString kept_name(const AppContext& context, const QDateTime& when)
{
    // The number the patient's protocol of the day has or will get among namesakes, as registration
    // finds it in the journal.
    const CurrentCase& current = context.current;
    const QString patient = printed_patient(current);
    // Without a patient or a journal file there is nothing to count among, and the number stays 1.
    int number_of_day = 1;
    if (!patient.isEmpty() && QFileInfo::exists(context.journal_path()))
        number_of_day = protocol_number_of_day(patient, current.birth_date,
                                               read_journal_end(context.journal_path(), when.date()).heads_of_day);
    return kept_print_name(patient, printed_kind_name(current), when, number_of_day);
}

// The job's paint function holds pages by reference, so they must outlive the job. Both users keep
// them alive until the outcome is back.
PrintJob print_job(const PagedDocument& pages, const QString& title)
{
    return {title, product_caption(), [&pages](QPagedPaintDevice& printer) { return pages.paint(printer); }};
}

void say_unavailable(QWidget* parent)
{
    show_message(parent, QStringLiteral("Не удалось напечатать документ: ") + printing_unavailable_text() + '.',
                 product_caption());
}

} // namespace

std::shared_ptr<PagedDocument> paged_document_of(AppContext& context)
{
    // The finished hook is left empty because the pages are fetched directly. print_document
    // starts and releases the run itself, so pages() is set once it returns, and the callers use
    // the result without a null check.
    PagedWordOutput out(PagedOutputHooks{load_picture_file, {}});
    print_document(out, context.store, context.current, context.document.get_document_text(),
                   short_date(QDate::currentDate()));
    return out.pages();
}

QByteArray pdf_of(const PagedDocument& pages, const QString& title)
{
    return pages.pdf(title, product_caption());
}

void keep_printed(AppContext& context, QWidget* parent, const QByteArray& pdf, const QDateTime& when)
{
    const QString name = kept_name(context, when);
    // Filled in beforehand because an empty pdf skips keep_print, and the message still has to
    // name a file.
    QString attempted = QDir(context.print_dir()).filePath(name);
    if (pdf.isEmpty() || !keep_print(context.print_dir(), name, pdf, &attempted))
        show_message(parent, print_not_kept_text(attempted), product_caption());
}

void preview_document(AppContext& context, QWidget* parent)
{
    const std::shared_ptr<PagedDocument> pages = paged_document_of(context);
    // A copy is kept for Printed alone. Its PDF comes from the pages that were previewed, not from
    // a new layout, so it matches the paper.
    switch (preview_pages(parent, print_job(*pages, printed_title(context.current)))) {
    case PrintOutcome::Printed:
        keep_printed(context, parent, pdf_of(*pages, printed_title(context.current)), QDateTime::currentDateTime());
        break;
    case PrintOutcome::Unavailable:
        say_unavailable(parent);
        break;
    case PrintOutcome::Cancelled:
    case PrintOutcome::Failed:
        break;
    }
}

void print_on_printer(AppContext& context, QWidget* parent)
{
    const std::shared_ptr<PagedDocument> pages = paged_document_of(context);
    // print_pages has already told the user of a failure, so false needs nothing more here. The
    // PDF is made only after a successful print, and a cancelled dialog costs no rendering.
    if (print_pages(parent, *pages, printed_title(context.current)))
        keep_printed(context, parent, pdf_of(*pages, printed_title(context.current)), QDateTime::currentDateTime());
}

bool print_pages(QWidget* parent, const PagedDocument& pages, const QString& title)
{
    // Filled in by print_with_dialog; read only to name the printer in the failure message.
    QString printer;
    switch (print_with_dialog(parent, print_job(pages, title), printer)) {
    case PrintOutcome::Printed:
        return true;
    case PrintOutcome::Failed:
        show_message(parent, QStringLiteral("Не удалось напечатать документ на принтере %1.").arg(printer),
                     product_caption());
        return false;
    case PrintOutcome::Unavailable:
        say_unavailable(parent);
        return false;
    case PrintOutcome::Cancelled:
        return false;
    }
    // The four cases above all return; this line serves a value outside them.
    return false;
}

QString ask_pdf_file(QWidget* parent, const QString& suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Сохранить PDF"), suggested, QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("pdf_file"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet, and the default suffix completes
    // a bare name: "report" becomes "report.pdf".
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void save_pdf(AppContext& context, QWidget* parent)
{
    // One moment, taken before the dialog, serves both the suggested name and the kept copy, so
    // the two carry the same time however long the dialog stays open.
    const QDateTime when = QDateTime::currentDateTime();
    const QString suggested
        = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(kept_name(context, when));
    const QString path = ask_pdf_file(parent, suggested);
    if (path.isEmpty())
        return;
    const std::shared_ptr<PagedDocument> pages = paged_document_of(context);
    const QByteArray pdf = pdf_of(*pages, printed_title(context.current));
    AtomicFile file(path, Durability::Synced);
    // The steps run left to right and stop at the first that fails: an empty pdf never opens the
    // file, and commit is reached only after a successful write. On failure the function returns
    // before keep_printed, so no copy is kept of a PDF the user did not get.
    if (pdf.isEmpty() || !file.open() || !file.write(pdf) || !file.commit()) {
        show_message(parent, QStringLiteral("Не удалось записать PDF в файл\n") + QDir::toNativeSeparators(path),
                     product_caption());
        return;
    }
    keep_printed(context, parent, pdf, when);
}

void open_kept_print(const AppContext& context, QWidget* parent, const QString& protocol_name)
{
    const QString title = QStringLiteral("Внимание!");
    // An empty name means that nothing is picked in the list. It is caught first, so the search in
    // the print folder never runs on it.
    if (protocol_name.isEmpty()) {
        show_message(parent, QStringLiteral("Выберите протокол в списке."), title);
        return;
    }
    const std::optional<QString> kept = latest_kept_print(context.print_dir(), protocol_name);
    if (!kept) {
        show_message(parent,
                     QStringLiteral("Напечатанной копии протокола %1 нет в папке %2.")
                         .arg(protocol_name, QDir::toNativeSeparators(context.print_dir())),
                     title);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(*kept)))
        show_message(parent,
                     QStringLiteral("Ни одна программа не открыла файл\n%1\nОткройте его сами.")
                         .arg(QDir::toNativeSeparators(*kept)),
                     title);
}

void install_print_commands(CommandRegistry& commands, Shell& shell)
{
    // The handlers hold shell by reference, so it must live as long as they can be called. The
    // context and the dialog parent are asked for when a command runs, not when it is bound.
    commands.bind(CommandId::Preview, [&shell] { preview_document(shell.context(), shell.dialog_parent()); });
    commands.bind(CommandId::PrintPaper, [&shell] { print_on_printer(shell.context(), shell.dialog_parent()); });
    commands.bind(CommandId::SavePdf, [&shell] { save_pdf(shell.context(), shell.dialog_parent()); });
}

} // namespace kovir
