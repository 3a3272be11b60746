#pragma once

#include "sections/anamnesis_run_state.h"

#include <QtGlobal>

#include <array>

namespace kovir {

// What the dialogs keep from one opening to the next for the whole run, never stored.
// Owned by the composition root and handed to whoever needs it.
struct RunState {
    // The doctor dialog's belief of the stored doctor count.
    qint16 doctor_count = 0;
    // The six phrase list editors' item counts, in the order of their table.
    std::array<qint16, 6> phrase_editor_counts{};
    // The anamnesis dialog's list counts and the self-treatment's drug picks.
    AnamnesisRunState anamnesis;
};

} // namespace kovir
