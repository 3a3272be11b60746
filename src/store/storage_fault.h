#pragma once

#include <QString>
#include <QtGlobal>

namespace kovir {

// Why a file could not be written, as far as the user can act on it.
enum class StorageFault { Other, DiskFull, NoInodes, NameTooLong };

// Free blocks and inodes of the file system that holds a folder; known = false when it cannot be asked.
struct FolderRoom {
    bool known = false;
    quint64 free_blocks = 0;
    quint64 total_inodes = 0; // 0 on file systems without a fixed number of inodes
    quint64 free_inodes = 0;
};
FolderRoom room_of(const QString& folder);

// err is the errno of the failing call (0 when unknown); room tells a full disk from a full inode table.
StorageFault classify_storage_fault(int err, const FolderRoom& room);
// The fault at hand for a file in folder, from errno and the folder's file system.
StorageFault storage_fault_of(int err, const QString& folder);

// "Не удалось <action>: <reason>. <what to do>."; empty for StorageFault::Other, whose text is the caller's.
QString storage_fault_text(StorageFault fault, const QString& action);

} // namespace kovir
