#include "records/protocol_search.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace kovir {

namespace {

constexpr char16_t kCombiningDiaeresis = u'\u0308';

// Any case, and "ё" as "е": a name is written either way ("Фёдоров", "Федоров").
inline QChar fold(QChar c)
{
    c = c.toCaseFolded();
    return c == QChar(u'ё') ? QChar(u'е') : c;
}

// Folds a whole text; "е" followed by a combining diaeresis (a decomposed "ё") is one letter.
QString fold_all(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = fold(text[i]);
        out.append(c);
        if (c == QChar(u'е') && i + 1 < text.size() && text[i + 1] == QChar(kCombiningDiaeresis))
            ++i;
    }
    return out;
}

} // namespace

ProtocolPattern::ProtocolPattern(const QString& typed)
    : folded_(fold_all(QString(typed + QStringLiteral("*.txt")))),
      never_(typed.contains(QLatin1Char('/')) || typed.contains(QLatin1Char('\\')))
{
}

// Wildcard match with one backtrack point per "*", folding the name a character at a time so
// a scan of a large folder allocates nothing per name.
bool ProtocolPattern::matches(QStringView name) const
{
    if (never_)
        return false;
    const QStringView p(folded_);
    qsizetype pi = 0, ni = 0, star = -1, resume = 0;
    while (ni < name.size()) {
        if (pi < p.size() && p[pi] == QLatin1Char('*')) {
            star = pi++;
            resume = ni;
        } else if (pi < p.size() && (p[pi] == QLatin1Char('?') || p[pi] == fold(name[ni]))) {
            ++pi;
            ++ni;
            // A decomposed "ё" in the name ("е" and a combining diaeresis) is one letter.
            if (ni < name.size() && name[ni] == QChar(kCombiningDiaeresis) && fold(name[ni - 1]) == QChar(u'е'))
                ++ni;
        } else if (star >= 0) {
            pi = star + 1;
            ni = ++resume;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == QLatin1Char('*'))
        ++pi;
    return pi == p.size();
}

namespace {

bool resolves_inside(const QString& canonical_folder, const QFileInfo& file)
{
    const QString target = file.canonicalFilePath();
    return !target.isEmpty() && QFileInfo(target).isFile() && target.startsWith(canonical_folder + QLatin1Char('/'));
}

} // namespace

bool is_protocol_file(const QString& folder, const QString& path)
{
    const QString canonical_folder = QFileInfo(folder).canonicalFilePath();
    return !canonical_folder.isEmpty() && resolves_inside(canonical_folder, QFileInfo(path));
}

QStringList find_protocols(const QString& folder, const QString& typed)
{
    const ProtocolPattern pattern(typed);
    const QString canonical_folder = QFileInfo(folder).canonicalFilePath();
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!pattern.matches(name))
            continue;
        // Only a matching name pays for a look behind a link.
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() && !resolves_inside(canonical_folder, info))
            continue;
        found.append(name);
    }
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return found;
}

bool protocol_folder_reachable(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString unreachable_folder_message(const QString& folder)
{
    return QStringLiteral("Папка протоколов %1 недоступна. Возможно, она удалена или переименована, "
                          "или не подключена сетевая папка.")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace kovir
