#pragma once

#include "app/draft_keeper.h"

namespace kovir {

class DraftStore;
class MainWindow;

// The run of the shown main window: once it has painted, the drafts left behind are offered and
// this run's draft is kept while it runs; the draft is removed when the run ends normally, except
// after "Выход" with text not registered, which leaves it for the next start to offer.
int exec_keeping_drafts(MainWindow& window, DraftStore& store, int interval_ms = DraftKeeper::kIntervalMs);

} // namespace kovir
