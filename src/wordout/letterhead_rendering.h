#pragma once

#include "wordout/letterhead.h"

namespace kovir {

class SettingsStore;
class WordOutput;

// The preview of the master: starts its own run, types the picture and the rows shown in the dialog
// (saved or not), then lets go. A picture chosen since the dialog opened is stored first when the
// picture is to be printed. False when that store write failed; the preview is typed all the same.
bool render_from_dialog(WordOutput& out, SettingsStore& store, const LetterheadDraft& draft);

// The letterhead part of the print: types the stored picture and lines into a started run and leaves
// the insertion point at the start of a new paragraph.
void render_from_store(WordOutput& out, const SettingsStore& store);

} // namespace kovir
