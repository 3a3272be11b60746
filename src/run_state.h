#pragma once

#include "app/phrase_list_editors.h"
#include "icd10/catalog.h"
#include "sections/anamnesis_run_state.h"
#include "textsearch/index_keeper.h"

#include <QtGlobal>

#include <memory>

namespace kovir {

// What the dialogs keep from one opening to the next for the whole run, never stored. Each part
// belongs to the module that uses it; the composition root owns them together and hands each
// module its own part.
struct RunState {
    qint16 doctor_count = 0;
    PhraseEditorCounts phrase_editor_counts{};
    AnamnesisRunState anamnesis;
    // The ICD-10 directory, built once on a worker thread the first time a dialog asks for it.
    icd10::Catalog icd10;
    // The archive search's text index: kept in step in the background from the start, or made
    // at the first search when the start did not make it.
    std::unique_ptr<ProtocolIndexKeeper> protocol_index;
};

} // namespace kovir
