#pragma once

#include <QString>

namespace kovir {

// A run killed between a lock file's creation and its first write leaves it empty, and QLockFile
// waits for its stale time (30 s) before it takes such a file over. A lock file that names no
// process, or one that no longer runs on this host, and that is older than min_age_ms is removed
// here at once. True when it was removed.
bool clear_stale_lock(const QString& lock_path, qint64 min_age_ms = 2000);

} // namespace kovir
