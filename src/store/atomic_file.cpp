#include "store/atomic_file.h"

#include <QFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kovir {

namespace {

bool flush_to_disk(int fd)
{
#ifdef Q_OS_WIN
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

} // namespace

AtomicFile::AtomicFile(const QString& path, Durability durability, Readers readers)
    : file_(path), durability_(durability), readers_(readers)
{
}

AtomicFile::~AtomicFile()
{
    cancel();
}

bool AtomicFile::fail()
{
    error_.error_number = errno;
    error_.text = file_.errorString();
    return false;
}

bool AtomicFile::open()
{
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly))
        return fail();
    // The temporary takes the permissions, and the file's name on commit().
    errno = 0;
    if (!file_.setPermissions(file_permissions(readers_))) {
        fail();
        file_.cancelWriting();
        return false;
    }
    return true;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    errno = 0;
    return file_.write(bytes.data(), bytes.size()) == bytes.size() || fail();
}

bool AtomicFile::commit()
{
    if (!file_.isOpen()) {
        error_ = {QStringLiteral("файл не открыт"), 0};
        return false;
    }
    errno = 0;
    if (!file_.flush())
        return fail();
    // QSaveFile renames without syncing: after a power cut the new name could hold nothing.
    if (durability_ == Durability::Synced && !flush_to_disk(file_.handle())) {
        error_ = {qt_error_string(errno), errno};
        file_.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file_.commit())
        return fail();
    replaced_ = true;
    if (durability_ == Durability::Synced) {
        const QString folder = file_.fileName().section(QLatin1Char('/'), 0, -2);
        if (!sync_folder(folder.isEmpty() ? QStringLiteral(".") : folder, &error_))
            return false;
    }
    return true;
}

void AtomicFile::cancel()
{
    if (file_.isOpen())
        file_.cancelWriting();
}

bool write_file_atomically(const QString& path, std::initializer_list<QByteArrayView> pieces, Durability durability,
                           FileError* error, Readers readers)
{
    AtomicFile file(path, durability, readers);
    bool ok = file.open();
    for (auto piece = pieces.begin(); ok && piece != pieces.end(); ++piece)
        ok = file.write(*piece);
    ok = ok && file.commit();
    if (!ok && error)
        *error = file.error();
    return ok;
}

bool sync_folder(const QString& folder, FileError* error)
{
#ifdef Q_OS_WIN
    // NTFS journals its folder entries; there is no handle to sync a folder by.
    Q_UNUSED(folder);
    Q_UNUSED(error);
    return true;
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Some network file systems refuse fsync on a folder; the server keeps its entries itself.
    const bool ok = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL || errno == EBADF);
    const int err = errno;
    if (fd >= 0)
        ::close(fd);
    if (!ok && error)
        *error = {qt_error_string(err), err};
    return ok;
#endif
}

} // namespace kovir
