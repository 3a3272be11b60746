#pragma once

namespace kovir {

class CommandRegistry;
class MainWindow;
class Proofreading;

// The medical words made at build time, compiled into the program.
inline constexpr const char* kMedicalWordsResource = ":/proof/medical_words.txt";

// The proofreader of the run (the dictionary read in the background once the window is shown), its underlines
// in the document and the composition boxes, "Проверить текст" and "Оформлять вставляемый текст".
// The proofreading lives as long as the window.
Proofreading* install_proofreading(CommandRegistry& commands, MainWindow& window);

} // namespace kovir
