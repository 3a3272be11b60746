#pragma once

#include "wordout/word_processor.h"

class QWidget;

namespace kovir {

class CommandRegistry;
class Shell;
struct AppContext;

// Binds "Печать в word" (menu and toolbar), "Мастер бланка", and the preview, the print and the PDF.
void install_word_output(CommandRegistry& commands, Shell& shell);

// "Печать в word": the document under the stored letterhead, in a new run of the word processor; the
// PDF of the same page is kept in "Док/Печать", a failure told over parent.
void print_to_word(AppContext& context, QWidget* parent, const WordOutputFactory& word_output);

// "Мастер бланка": the letterhead master, modal over parent.
void open_letterhead_master(AppContext& context, QWidget* parent, const WordOutputFactory& word_output);

} // namespace kovir
