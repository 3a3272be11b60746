/*
 * Derives each path from data_folder anew on every call, so a changed folder takes effect at once;
 * nothing is created or checked on disk.
 */
#include "app/app_context.h"

#include <QDir>

namespace kovir {

QString AppContext::doc_dir() const
{
    return QDir(data_folder).filePath(QStringLiteral("Док"));
}

QString AppContext::protocol_dir() const
{
    return QDir(doc_dir()).filePath(QStringLiteral("Прот"));
}

QString AppContext::print_dir() const
{
    return QDir(doc_dir()).filePath(QStringLiteral("Печать"));
}

QString AppContext::journal_path() const
{
    return QDir(doc_dir()).filePath(QStringLiteral("Журнал.txt"));
}

} // namespace kovir
