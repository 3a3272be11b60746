#pragma once

namespace kovir {

class CommandRegistry;
class Shell;

// List20's examinations: the blood count, blood chemistry and urinalysis sheets by name, any
// other examination as a free-text result captioned with it.
void install_laboratory_dialogs(CommandRegistry& commands, Shell& shell);

} // namespace kovir
