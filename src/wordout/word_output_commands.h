#pragma once

#include "wordout/word_processor.h"

class QWidget;

namespace kovir {

class CommandRegistry;
class Shell;
struct AppContext;

// Binds "Печать в word" (menu and toolbar) and "Мастер бланка" to the word processor of this platform.
void install_word_output(CommandRegistry& commands, Shell& shell);

// "Печать в word": the document under the stored letterhead, in a new run of the word processor.
void print_to_word(AppContext& context, const WordOutputFactory& word_output);

// "Мастер бланка": the letterhead master, modal over parent.
void open_letterhead_master(AppContext& context, QWidget* parent, const WordOutputFactory& word_output);

} // namespace kovir
