/*
 * Lists a folder's text files once and answers questions about names, days and namesakes from sets
 * in memory; a file is opened only when its code line is asked for. The constructor fills the sets
 * and nothing refreshes them, so a protocol added later stays unknown to the object.
 */
#include "reports/protocol_folder.h"

#include "records/text_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kovir {

namespace {

// " dd_mm_yyyy.txt" or " dd_mm_yyyy (n).txt" ends every protocol's name.
const QRegularExpression& name_tail()
{
    static const QRegularExpression tail(QStringLiteral(" (\\d\\d_\\d\\d_\\d{4})( \\(\\d+\\))?\\.txt$"));
    return tail;
}

} // namespace

ProtocolFolder::ProtocolFolder(const QString& path) : path_(path)
{
    const QStringList names = QDir(path).entryList({QStringLiteral("*.txt")}, QDir::Files);
    names_.reserve(names.size());
    for (const QString& name : names) {
        names_.insert(name);
        const QRegularExpressionMatch tail = name_tail().match(name);
        // A name without the dated tail stays in names_, so has() and code_line() still find it.
        if (!tail.hasMatch())
            continue;
        const QDate day = QDate::fromString(tail.captured(1), QStringLiteral("dd_MM_yyyy"));
        // The pattern checks digits only; 31_02_2026 matches it but is no date.
        if (day.isValid())
            days_.insert(day);
        // "A 01_02_2026 (2).txt" is kept as "A 01_02_2026.txt", whether or not that first file
        // exists.
        if (tail.capturedLength(2) > 0)
            numbered_.insert(QString(name).remove(tail.capturedStart(2), tail.capturedLength(2)));
    }
}

std::optional<QString> ProtocolFolder::code_line(const QString& file_name) const
{
    if (!names_.contains(file_name))
        return std::nullopt;
    QFile file(QDir(path_).filePath(file_name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return protocol_code_line(file.readAll());
}

std::optional<QString> protocol_code_line(const QByteArray& protocol)
{
    static const QByteArray prefix = encode_cp1251(QStringLiteral("МКБ-10 №  "));
    // The prefix counts only at the start of a line: at the first byte, or right after a line
    // feed.
    qsizetype at = protocol.startsWith(prefix) ? 0 : -1;
    if (at < 0) {
        const qsizetype found = protocol.indexOf("\n" + prefix);
        if (found < 0)
            return std::nullopt;
        at = found + 1;
    }
    at += prefix.size();
    // The last line may lack a line feed and then runs to the end of the bytes; a carriage return
    // before the line feed goes with the trimming.
    qsizetype end = protocol.indexOf('\n', at);
    if (end < 0)
        end = protocol.size();
    const QString code = decode_cp1251(protocol.mid(at, end - at)).trimmed();
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

} // namespace kovir
