/*
 * Turns the errno of a failed write and the state of the folder's file system into a fault the
 * user can act on, and that fault into a Russian message. storage_fault_of reads the room and
 * hands it to classify_storage_fault, which asks the system nothing itself; storage_fault_text
 * words the result. No state is kept between calls.
 */
#include "store/storage_fault.h"

#include <QFile>

#include <cerrno>

#ifndef Q_OS_WIN
#include <sys/statvfs.h>
#endif

namespace kovir {

FolderRoom room_of(const QString& folder)
{
    FolderRoom room;
#ifndef Q_OS_WIN
    struct statvfs fs { };
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0) {
        room.known = true;
        // f_bavail and f_favail count what an unprivileged process may use, so blocks reserved for
        // root do not hide a full disk.
        room.free_blocks = fs.f_bavail;
        room.total_inodes = fs.f_files;
        room.free_inodes = fs.f_favail;
    }
#else
    Q_UNUSED(folder);
#endif
    return room;
}

StorageFault classify_storage_fault(int err, const FolderRoom& room)
{
    if (err == ENAMETOOLONG)
        return StorageFault::NameTooLong;
    // A file system out of inodes says ENOSPC too, with blocks to spare.
    const bool no_inodes = room.known && room.total_inodes > 0 && room.free_inodes == 0;
    // With the room unknown no_inodes is false, so ENOSPC reads as DiskFull; with 5000 free blocks
    // but 0 of 1000 inodes free it reads as NoInodes.
    if (err == ENOSPC || err == EDQUOT)
        return no_inodes ? StorageFault::NoInodes : StorageFault::DiskFull;
    // Some failures lose errno on the way (a lock file removed after its write failed).
    if (no_inodes)
        return StorageFault::NoInodes;
    // Reached with err 0 too: a known room with 0 free blocks is still DiskFull.
    if (room.known && room.free_blocks == 0)
        return StorageFault::DiskFull;
    return StorageFault::Other;
}

StorageFault storage_fault_of(int err, const QString& folder)
{
    return classify_storage_fault(err, room_of(folder));
}

QString storage_fault_text(StorageFault fault, const QString& action)
{
    switch (fault) {
    case StorageFault::DiskFull:
        return QStringLiteral("Не удалось %1: на диске нет свободного места. Освободите место на диске и повторите.")
            .arg(action);
    case StorageFault::NoInodes:
        return QStringLiteral("Не удалось %1: на диске не осталось места для новых файлов (исчерпаны индексные "
                              "дескрипторы), хотя свободное место может быть. Удалите ненужные файлы и повторите.")
            .arg(action);
    case StorageFault::NameTooLong:
        return QStringLiteral("Не удалось %1: имя файла или путь к нему слишком длинные. Перенесите программу в "
                              "папку с более коротким путём и повторите.")
            .arg(action);
    case StorageFault::Other:
        break;
    }
    return {};
}

} // namespace kovir
