#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class QLockFile;

namespace kovir {

// How long a copy waits for a lock that a live copy holds before it gives up and says so.
inline constexpr int kLockWaitMs = 5000;

// Who holds a lock file, as the file names it.
struct LockHolder {
    qint64 pid = 0;
    QString host; // empty when the file names none
    QDateTime since; // the lock file's modification time, local
    bool on_this_host() const;
};

// The holder named by a lock file; nullopt when there is no such file or it names nobody.
std::optional<LockHolder> lock_holder(const QString& lock_path);

// A run killed between a lock file's creation and its first write leaves it empty, and QLockFile
// waits for its stale time (30 s) before it takes such a file over. A lock file that stays empty
// for a moment, or one that names a process gone from this host, is removed here. True when it was.
bool clear_stale_lock(const QString& lock_path);

// Takes lock (of the file lock_path) within wait_ms, a stale one removed first. QLockFile's own
// wait sleeps 100 ms and more between tries, so a copy that takes the lock again at once would
// starve the one waiting; short polls share it fairly. err gets the errno of the last try.
bool acquire_lock(QLockFile& lock, const QString& lock_path, int wait_ms, int* err);

// Waits until no live copy holds the lock file (a stale one is removed), at most wait_ms.
// The holder when it is still held then.
std::optional<LockHolder> wait_for_lock(const QString& lock_path, int wait_ms = kLockWaitMs);

} // namespace kovir
