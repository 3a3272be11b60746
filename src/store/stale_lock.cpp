#include "store/stale_lock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>

#ifndef Q_OS_WIN
#include <signal.h>
#endif

namespace kovir {

namespace {

bool process_gone(qint64 pid)
{
#ifndef Q_OS_WIN
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(pid);
    return false;
#endif
}

bool looks_stale(const QString& lock_path, qint64 min_age_ms)
{
    const QFileInfo info(lock_path);
    if (!info.isFile())
        return false;
    // A live owner writes its process id right after creating the file: a young empty file may
    // be one in the making.
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    if (age < min_age_ms)
        return false;
    qint64 pid = 0;
    QString host, app;
    if (!QLockFile(lock_path).getLockInfo(&pid, &host, &app))
        return true; // empty or unreadable: nobody's lock
    return (host.isEmpty() || host == QSysInfo::machineHostName()) && process_gone(pid);
}

} // namespace

bool clear_stale_lock(const QString& lock_path, qint64 min_age_ms)
{
    if (!looks_stale(lock_path, min_age_ms))
        return false;
    // The same guard QLockFile takes before it removes a stale lock, so two copies never remove
    // each other's fresh lock.
    QLockFile removing(lock_path + QStringLiteral(".rmlock"));
    if (!removing.tryLock(0))
        return false;
    return looks_stale(lock_path, min_age_ms) && QFile::remove(lock_path);
}

} // namespace kovir
