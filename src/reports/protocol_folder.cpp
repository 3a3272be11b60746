#include "reports/protocol_folder.h"

#include "records/registration.h"
#include "records/text_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kovir {

namespace {

// " dd_mm_yyyy.txt" or " dd_mm_yyyy (n).txt" ends every protocol's name.
std::optional<QDate> day_of_name(const QString& name)
{
    static const QRegularExpression tail(QStringLiteral(" (\\d\\d_\\d\\d_\\d{4})( \\(\\d+\\))?\\.txt$"));
    const QRegularExpressionMatch m = tail.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(m.captured(1), QStringLiteral("dd_MM_yyyy"));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace

ProtocolFolder::ProtocolFolder(const QString& path) : path_(path)
{
    const QStringList names = QDir(path).entryList({QStringLiteral("*.txt")}, QDir::Files);
    names_.reserve(names.size());
    for (const QString& name : names) {
        names_.insert(name);
        if (const std::optional<QDate> day = day_of_name(name))
            days_.insert(*day);
    }
}

std::optional<QString> ProtocolFolder::code_line(const QString& patient_name, const QDate& registered,
                                                 int number_of_day) const
{
    if (!has_day(registered))
        return std::nullopt;
    const QString name = protocol_file_name(patient_name, registered, number_of_day);
    if (!names_.contains(name))
        return std::nullopt;
    QFile file(QDir(path_).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return protocol_code_line(file.readAll());
}

std::optional<QString> protocol_code_line(const QByteArray& protocol)
{
    static const QByteArray prefix = encode_cp1251(QStringLiteral("МКБ-10 №  "));
    qsizetype at = protocol.startsWith(prefix) ? 0 : -1;
    if (at < 0) {
        const qsizetype found = protocol.indexOf("\n" + prefix);
        if (found < 0)
            return std::nullopt;
        at = found + 1;
    }
    at += prefix.size();
    qsizetype end = protocol.indexOf('\n', at);
    if (end < 0)
        end = protocol.size();
    const QString code = decode_cp1251(protocol.mid(at, end - at)).trimmed();
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

} // namespace kovir
