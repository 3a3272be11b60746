#include "wordout/word_output_commands.h"

#include "app/app_context.h"
#include "app/command_registry.h"
#include "app/current_case.h"
#include "app/dates.h"
#include "app/document.h"
#include "app/shell.h"
#include "wordout/letterhead_master_dialog.h"
#include "wordout/print_document.h"

#include <QDate>

namespace kovir {

void install_word_output(CommandRegistry& commands, Shell& shell)
{
    commands.bind(CommandId::PrintWord, [&shell] {
        print_to_word(shell.context(), word_processor_factory(shell.dialog_parent()));
    });
    commands.bind(CommandId::LetterheadMaster, [&shell] {
        open_letterhead_master(shell.context(), shell.dialog_parent(), word_processor_factory(shell.dialog_parent()));
    });
}

void print_to_word(AppContext& context, const WordOutputFactory& word_output)
{
    std::unique_ptr<WordOutput> out = word_output(printed_kind_name(context.current), context.current.patient_name);
    print_document(*out, context.store, context.current, context.document.get_document_text(),
                   short_date(QDate::currentDate()));
}

void open_letterhead_master(AppContext& context, QWidget* parent, const WordOutputFactory& word_output)
{
    LetterheadMasterDialog dialog(context.store, context.current, word_output, parent);
    dialog.exec();
}

} // namespace kovir
