/*
 * Lists a folder's protocols with size and modification time, and reads one of them whole: through
 * system calls on Unix, through Qt elsewhere. The index compares the listed size and time with
 * those kept from its last read and reads a protocol again when either differs, so both functions
 * must give times of the same precision. After a false return the output may be partly filled.
 */
#include "textsearch/protocol_files.h"

#include "records/protocol_name.h"
#include "records/protocol_search.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kovir {

#ifdef Q_OS_UNIX

namespace {

qint64 nanoseconds(const struct stat& st)
{
    // Widened before multiplying, so 1,700,000,000 s and 5 ns give 1700000000000000005.
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool ends_in_txt(const char* name)
{
    const std::size_t n = std::strlen(name);
    // Setting bit 0x20 turns 'T' (0x54) into 't' (0x74), so ".TXT" passes too.
    return n >= 4 && name[n - 4] == '.' && (name[n - 3] | 0x20) == 't' && (name[n - 2] | 0x20) == 'x'
        && (name[n - 1] | 0x20) == 't';
}

} // namespace

bool list_protocol_files(const QString& folder, QList<ProtocolFile>& files)
{
    // Qt's own listing asks for each file's time in local time, which costs more than the
    // listing itself in a folder of 100,000 files.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    bool complete = true;
    for (;;) {
        // Only readdir's own failure counts, so errno is cleared right before it.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            // A listing cut short must not pass for a whole one: the index drops the protocols it
            // does not find listed.
            complete = errno == 0;
            break;
        }
        const char* name = entry->d_name;
        if (!ends_in_txt(name))
            continue;
        struct stat st { };
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since it was listed
        if (S_ISLNK(st.st_mode)) {
            const QString path = QDir(folder).filePath(QFile::decodeName(name));
            // The second call follows the link, so size and time are the target's, the same that
            // fstat() gives when the protocol is read.
            if (!is_protocol_file(folder, path) || ::fstatat(fd, name, &st, 0) != 0)
                continue;
        } else if (!S_ISREG(st.st_mode)) {
            continue;
        }
        files.append({QFile::decodeName(name), qint64(st.st_size), nanoseconds(st)});
    }
    ::closedir(dir);
    return complete;
}

bool read_protocol_file(const QString& path, QByteArray& text, qint64& mtime)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st { };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        text.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (ok && got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, std::size_t(text.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            // A short read goes on from got, but zero bytes before the expected size means the
            // file shrank, which fails. An empty file skips the loop and succeeds.
            ok = n > 0;
            if (ok)
                got += n;
        }
        mtime = nanoseconds(st);
    }
    ::close(fd);
    return ok;
}

#else

bool list_protocol_files(const QString& folder, QList<ProtocolFile>& files)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!is_protocol_name(info.fileName()) || (info.isSymLink() && !is_protocol_file(folder, info.filePath())))
            continue;
        files.append({info.fileName(), info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000});
    }
    // The iterator reports no error, so a folder that vanished meanwhile would otherwise look like
    // one with fewer protocols.
    return QFileInfo::exists(folder);
}

bool read_protocol_file(const QString& path, QByteArray& text, qint64& mtime)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = file.readAll();
    mtime = file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch() * 1000000;
    // readAll() has no failure result of its own; only the file's error state tells a broken read
    // from a short file.
    return file.error() == QFileDevice::NoError;
}

#endif

} // namespace kovir
