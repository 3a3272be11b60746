/*
 * Connects the print and letterhead commands to their actions and carries out the print to the
 * word processor. One run of print_document feeds the word processor and a page layout at once,
 * and the resulting pages are kept as a PDF.
 */
#include "wordout/word_output_commands.h"

#include "app/app_context.h"
#include "app/command_registry.h"
#include "app/current_case.h"
#include "app/dates.h"
#include "app/document.h"
#include "app/shell.h"
#include "wordout/letterhead_master_dialog.h"
#include "wordout/paged_document.h"
#include "wordout/paged_word_output.h"
#include "wordout/print_commands.h"
#include "wordout/print_document.h"
#include "wordout/tee_word_output.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

namespace kovir {

// The handlers hold the shell by reference, so it must outlive them; context and parent are asked
// for when a command runs, not when it is bound.
void install_word_output(CommandRegistry& commands, Shell& shell)
{
    commands.bind(CommandId::PrintWord, [&shell] {
        print_to_word(shell.context(), shell.dialog_parent(), word_processor_factory(shell.dialog_parent()));
    });
    commands.bind(CommandId::LetterheadMaster, [&shell] {
        open_letterhead_master(shell.context(), shell.dialog_parent(), word_processor_factory(shell.dialog_parent()));
    });
    install_print_commands(commands, shell);
}

void print_to_word(AppContext& context, QWidget* parent, const WordOutputFactory& word_output)
{
    std::unique_ptr<WordOutput> word = word_output(printed_kind_name(context.current), printed_patient(context.current));
    // The same calls lay out the page that is kept of this print.
    const QDateTime when = QDateTime::currentDateTime();
    // Becomes null if the widget is destroyed during the print, where a plain pointer would
    // dangle.
    QPointer<QWidget> message_parent(parent);
    PagedWordOutput kept(PagedOutputHooks{load_picture_file, {}});
    // The word processor comes first, so it gets each call before the kept layout does.
    TeeWordOutput out(*word, kept);
    // The printed date and the time of the kept copy come from one clock reading, so they agree
    // even when a print runs past midnight.
    print_document(out, context.store, context.current, context.document.get_document_text(), short_date(when.date()));
    if (kept.pages())
        keep_printed(context, message_parent, pdf_of(*kept.pages(), printed_title(context.current)), when);
}

void open_letterhead_master(AppContext& context, QWidget* parent, const WordOutputFactory& word_output)
{
    LetterheadMasterDialog dialog(context.store, context.current, word_output, parent);
    // Blocks until the dialog is closed, so it can live on the stack.
    dialog.exec();
}

} // namespace kovir
