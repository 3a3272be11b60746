#pragma once

#include <QtGlobal>

namespace kovir {

// A 16-bit counter stops at its top instead of wrapping to a negative count.
inline void count_up(qint16& counter)
{
    if (counter < 32767)
        ++counter;
}

// What the anamnesis and self-treatment dialogs keep from one opening to the next in a run.
struct AnamnesisRunState {
    // Entry counts of the doctor's own lists, re-read from the store at each opening.
    qint16 past_disease_count = 0;
    qint16 chronic_disease_count = 0;
    qint16 allergen_count = 0;
    qint16 operation_count = 0;
    qint16 infection_source_count = 0;
    qint16 drug_count = 0;
    // Drug picks since the program started: the first of the run has no leading spaces.
    qint16 drug_picks = 0;
};

} // namespace kovir
