#pragma once

namespace kovir {

class CommandRegistry;
class Shell;
struct AnamnesisRunState;

// "Анамнез": the anamnesis dialog, which opens the self-treatment dialog.
void install_anamnesis(CommandRegistry& commands, Shell& shell, AnamnesisRunState& state);

} // namespace kovir
