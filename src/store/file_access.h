#pragma once

#include <QFileDevice>
#include <QString>

namespace kovir {

// Who may read what the program writes: never every account of the machine, for patients' names
// are in the file names and their case histories in the files.
enum class Readers {
    Owner, // the user's own: drafts, copies saved where he chose, the print folder
    OwnerAndGroup, // the department's "Док", which the workstations' accounts share through a group
};

QFileDevice::Permissions file_permissions(Readers readers);
QFileDevice::Permissions folder_permissions(Readers readers);

// Makes the folder and every missing one above it; those it makes are readable by readers alone.
// Folders that were there already are left as they are.
bool make_folders(const QString& path, Readers readers);

} // namespace kovir
