#include "store/stale_lock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>

#ifndef Q_OS_WIN
#include <signal.h>
#endif

namespace kovir {

namespace {

// A live owner writes its process id right after creating the file (and syncs it): an empty
// file that stays empty this long, watched by our own clock, is nobody's. The file's time is not
// asked: a share's clock may be off by more than that.
constexpr int kEmptyLockGraceMs = 300;
constexpr int kPollMs = 5;

bool process_gone(qint64 pid)
{
#ifndef Q_OS_WIN
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(pid);
    return false;
#endif
}

enum class LockLook { Absent, Empty, Live, Gone };

LockLook look_at(const QString& lock_path)
{
    if (!QFileInfo::exists(lock_path))
        return LockLook::Absent;
    const std::optional<LockHolder> holder = lock_holder(lock_path);
    if (!holder) // empty, or not a lock file's text
        return QFileInfo::exists(lock_path) ? LockLook::Empty : LockLook::Absent;
    return holder->on_this_host() && process_gone(holder->pid) ? LockLook::Gone : LockLook::Live;
}

// Whether an empty lock file stays empty for the grace time; false as soon as it is written or goes.
bool stays_empty(const QString& lock_path)
{
    QDeadlineTimer grace(kEmptyLockGraceMs);
    while (!grace.hasExpired()) {
        QThread::msleep(kPollMs);
        if (look_at(lock_path) != LockLook::Empty)
            return false;
    }
    return true;
}

} // namespace

bool LockHolder::on_this_host() const
{
    return host.isEmpty() || host == QSysInfo::machineHostName();
}

std::optional<LockHolder> lock_holder(const QString& lock_path)
{
    LockHolder holder;
    QString app;
    if (!QLockFile(lock_path).getLockInfo(&holder.pid, &holder.host, &app))
        return std::nullopt;
    holder.since = QFileInfo(lock_path).lastModified();
    return holder;
}

bool clear_stale_lock(const QString& lock_path)
{
    const LockLook look = look_at(lock_path);
    if (look == LockLook::Absent || look == LockLook::Live)
        return false;
    if (look == LockLook::Empty && !stays_empty(lock_path))
        return false;
    // The same guard QLockFile takes before it removes a stale lock, so two copies never remove
    // each other's fresh lock.
    QLockFile removing(lock_path + QStringLiteral(".rmlock"));
    if (!removing.tryLock(0))
        return false;
    const LockLook again = look_at(lock_path);
    return (again == LockLook::Empty || again == LockLook::Gone) && QFile::remove(lock_path);
}

std::optional<LockHolder> wait_for_lock(const QString& lock_path, int wait_ms)
{
    QDeadlineTimer deadline(wait_ms);
    for (;;) {
        clear_stale_lock(lock_path);
        const LockLook look = look_at(lock_path);
        if (look == LockLook::Absent)
            return std::nullopt;
        if (deadline.hasExpired()) {
            if (std::optional<LockHolder> holder = lock_holder(lock_path))
                return holder;
            return LockHolder{0, QString(), QFileInfo(lock_path).lastModified()};
        }
        QThread::msleep(kPollMs);
    }
}

} // namespace kovir
