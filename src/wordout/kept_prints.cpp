#include "wordout/kept_prints.h"

#include "records/protocol_name.h"
#include "store/atomic_file.h"
#include "store/file_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kovir {

namespace {

const QString kPdf = QStringLiteral(".pdf");
// The longest tail a kept name gets: " 10-30-00 (999).pdf".
constexpr qsizetype kLongestTailBytes = 19;

// The base of the protocol's name; where the kept name would pass the file system's limit, the
// patient's part is cut at a whole character and the date kept, the same way for writing and for
// finding.
QString kept_base(const QString& protocol_name)
{
    static const QRegularExpression dated(QStringLiteral("^(.*)( \\d\\d_\\d\\d_\\d{4}(?: \\(\\d+\\))?)\\.txt$"));
    const QRegularExpressionMatch parts = dated.match(protocol_name);
    if (!parts.hasMatch())
        return protocol_name;
    QString name = parts.captured(1);
    const QString date = parts.captured(2);
    while (!name.isEmpty() && QFile::encodeName(name + date).size() > kMaxFileNameBytes - kLongestTailBytes) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name + date;
}

} // namespace

QString kept_print_name(const QString& patient, const QString& kind, const QDateTime& when, int number_of_day)
{
    const QString protocol = protocol_file_name(patient.isEmpty() ? kind : patient, when.date(), number_of_day);
    return kept_base(protocol) + QLatin1Char(' ') + when.toString(QStringLiteral("HH-mm-ss")) + kPdf;
}

std::optional<QString> keep_print(const QString& folder, const QString& name, const QByteArray& pdf, QString* attempted)
{
    const QDir dir(folder);
    QString path = dir.filePath(name);
    if (attempted)
        *attempted = path;
    // "Док" itself is never made here: a data folder without it is not in use.
    if (!QFileInfo(QFileInfo(folder).absolutePath()).isDir() || !make_folders(folder, Readers::OwnerAndGroup))
        return std::nullopt;
    QString stem = name;
    stem.chop(kPdf.size());
    for (int n = 2; QFileInfo::exists(path) && n <= 999; ++n)
        path = dir.filePath(QStringLiteral("%1 (%2)").arg(stem).arg(n) + kPdf);
    if (attempted)
        *attempted = path;
    if (QFileInfo::exists(path))
        return std::nullopt;
    AtomicFile file(path, Durability::Synced, Readers::OwnerAndGroup);
    if (!file.open() || !file.write(pdf) || !file.commit())
        return std::nullopt;
    return path;
}

std::optional<QString> latest_kept_print(const QString& folder, const QString& protocol_name)
{
    const QString base = kept_base(protocol_name);
    static const QRegularExpression tail(QStringLiteral("^ \\d\\d-\\d\\d-\\d\\d( \\(\\d+\\))?\\.pdf$"));
    std::optional<QFileInfo> latest;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (!name.startsWith(base) || !tail.match(name.mid(base.size())).hasMatch())
            continue;
        if (!latest || file.lastModified() >= latest->lastModified())
            latest = file;
    }
    if (!latest)
        return std::nullopt;
    return latest->filePath();
}

QString print_not_kept_text(const QString& path)
{
    return QStringLiteral("Не удалось сохранить копию напечатанного документа в файл\n")
        + QDir::toNativeSeparators(path);
}

} // namespace kovir
