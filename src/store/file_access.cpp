/*
 * Maps Readers to permission bits and creates missing folders with them, from the topmost down.
 */
#include "store/file_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace kovir {

QFileDevice::Permissions file_permissions(Readers readers)
{
    QFileDevice::Permissions p
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    if (readers == Readers::OwnerAndGroup)
        p |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    return p;
}

QFileDevice::Permissions folder_permissions(Readers readers)
{
    // On a folder the execute bit is the right to enter it: 0700 for Owner, 0770 for OwnerAndGroup
    // on Unix.
    QFileDevice::Permissions p = file_permissions(readers) | QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (readers == Readers::OwnerAndGroup)
        p |= QFileDevice::ExeGroup;
    return p;
}

bool make_folders(const QString& path, Readers readers)
{
    QStringList missing;
    for (QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
        // A root is its own parent, so a missing one would loop forever.
        if (QFileInfo(folder).path() == folder)
            break;
    }
    for (const QString& folder : missing) {
        // mkdir also fails when another process has just made the folder, which is fine.
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
            return false;
        QFile::setPermissions(folder, folder_permissions(readers));
    }
    // Catches a path that already exists as a plain file.
    return QFileInfo(path).isDir();
}

} // namespace kovir
