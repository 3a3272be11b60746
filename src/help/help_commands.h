#pragma once

namespace kovir {

class CommandRegistry;
class Shell;

// "О программе".
void install_help_commands(CommandRegistry& commands, Shell& shell);

} // namespace kovir
