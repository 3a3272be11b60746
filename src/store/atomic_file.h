#pragma once

#include "store/file_access.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <initializer_list>

class QIODevice;

namespace kovir {

// How far a replaced file must have got when commit() returns.
enum class Durability {
    // Whole or not at all after the program is killed; a power cut may still lose it.
    Replaced,
    // Also after a power cut: the bytes and the folder's entry for the new name are on the disk.
    Synced,
};

// Why a write failed: the system's words and the errno of the failing call (0 when unknown).
struct FileError {
    QString text;
    int error_number = 0;
};

// Replaces one file whole or not at all: the bytes go to a temporary beside it (a name longer by
// kTemporarySuffixBytes at most, or none where the system offers unnamed files), which takes the
// file's name only on commit(). Destroyed or cancelled before commit(), it leaves the old file as
// it was. The file of the program's every kind (protocol, draft, PDF, index) is written so, readable
// by readers alone whatever the file it replaces allowed.
class AtomicFile {
public:
    AtomicFile(const QString& path, Durability durability, Readers readers = Readers::Owner);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    bool write(QByteArrayView bytes);
    // For writers that want a device of their own (QPdfWriter, QTextStream); valid after open().
    QIODevice& device() { return file_; }
    bool commit();
    void cancel();

    const FileError& error() const { return error_; }
    // Whether the file holds the new bytes: after commit(), even when the folder's sync failed.
    bool replaced() const { return replaced_; }
    QString path() const { return file_.fileName(); }

private:
    bool fail();

    QSaveFile file_;
    Durability durability_;
    Readers readers_;
    FileError error_;
    bool replaced_ = false;
};

// The temporary's name is the file's name and ".XXXXXX": a file name must leave room for it.
inline constexpr qsizetype kTemporarySuffixBytes = 7;

// Writes the pieces one after the other as the whole new content of path.
bool write_file_atomically(const QString& path, std::initializer_list<QByteArrayView> pieces, Durability durability,
                           FileError* error = nullptr, Readers readers = Readers::Owner);

// Makes the folder's entries (a file just renamed or removed in it) survive a power cut.
bool sync_folder(const QString& folder, FileError* error = nullptr);

} // namespace kovir
