/*
 * Converts between text and Windows-1251 bytes, and appends to and reads files that hold them.
 * Encoding does not report a failure: what has no place in the code page becomes "?", one byte for
 * each character. encode_lines and split_lines mirror each other around CR LF, so lines without a
 * CR LF inside come back as they went in if the code page holds their characters. append_to_file
 * and read_lines tell the caller about a failure, while read_tail answers with empty bytes.
 */
#include "records/text_file.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kovir {

QByteArray encode_cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(text);
    // One byte for each character: a lone high surrogate at the end is held back by the encoder
    // as the start of a pair, without an error.
    if (!encoder.hasError() && bytes.size() == text.size())
        return bytes;
    // Only a text with unmappable characters pays for the slow path.
    bytes.clear();
    bytes.reserve(text.size());
    // Steps by character, not by code unit: "A", a surrogate pair and "B" are four units and give
    // the three bytes "A?B".
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype len = pair ? 2 : 1;
        // A new encoder for each character, because the error state of one that failed would stay
        // set and turn the good characters after it into "?".
        QStringEncoder one("windows-1251");
        const QByteArray b = text.at(i).isSurrogate() ? QByteArray() : one.encode(QStringView(text).mid(i, len));
        bytes += (b.size() != 1 || one.hasError()) ? QByteArray("?") : b;
        i += len;
    }
    return bytes;
}

QString decode_cp1251(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

QString one_line(const QString& text)
{
    QString line = text;
    // Each replacement is one unit for one unit, so the length and the index stay right while the
    // line is changed in place; a CR LF becomes two spaces.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (ch.category() == QChar::Other_Control) {
            line[i] = QLatin1Char(' ');
        } else if (ch.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
            ++i; // a whole pair is one character
        } else if (ch.isSurrogate()) {
            line[i] = QLatin1Char('?');
        }
    }
    return line;
}

QByteArray encode_lines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return encode_cp1251(text);
}

QStringList split_lines(const QString& text)
{
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1String("\r\n"));
    // The split leaves an empty piece after a closing CR LF. Only that one goes: "a", CR LF, CR LF
    // still gives "a" and an empty line.
    if (text.endsWith(QLatin1String("\r\n")))
        lines.removeLast();
    return lines;
}

static QString describe(const QFileDevice& f)
{
    return f.errorString();
}

namespace {

// QFile::flush() only hands the data to the system; this call waits until the system has passed it
// to the disk.
bool flush_to_disk(int fd)
{
#ifdef Q_OS_WIN
    return _commit(fd) == 0;
#else
    return ::fdatasync(fd) == 0;
#endif
}

} // namespace

bool append_to_file(const QString& path, const QByteArray& bytes, QString* error, int* errno_out, Readers readers)
{
    auto fail = [&](const QFileDevice& f, int err) {
        if (error)
            *error = describe(f);
        if (errno_out)
            *errno_out = err;
        return false;
    };
    QFile file(path);
    // Must be asked before open(), which creates the file. An existing file keeps the permissions
    // it has.
    const bool made_now = !file.exists();
    // Cleared before each step, so a failure that sets no errno reports 0 and not the leftover of
    // an earlier call.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return fail(file, errno);
    errno = 0;
    if (made_now && !file.setPermissions(file_permissions(readers)))
        return fail(file, errno);
    errno = 0;
    // A short write fails, but the bytes already written stay in the file; the caller has to cut
    // them off, as RegistrationTransaction does with the size it noted before.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(file, errno);
    // "Registered" must survive a power cut right after it is said.
    errno = 0;
    if (!flush_to_disk(file.handle()))
        return fail(file, errno);
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file, errno);
    return true;
}

QByteArray read_tail(const QString& path, qint64 max_bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return {};
    const qint64 size = file.size();
    // With a size of 100 and max_bytes of 30, reading starts at byte 70, so the first line of the
    // result may be cut.
    if (size > max_bytes && !file.seek(size - max_bytes))
        return {};
    return file.read(max_bytes);
}

std::optional<QStringList> read_lines(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = describe(file);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so only the error state tells a partial read
    // from a whole one.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = describe(file);
        return std::nullopt;
    }
    return split_lines(decode_cp1251(bytes));
}

} // namespace kovir
