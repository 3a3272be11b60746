#include "store/program_module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace kovir {

namespace {

QString& chosen_folder()
{
    static QString folder;
    return folder;
}

} // namespace

QString program_module_folder()
{
    if (!chosen_folder().isEmpty())
        return chosen_folder();
    // The program's own file, as QCoreApplication finds it, but also before there is one (benchmarks).
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QDir::cleanPath(QFileInfo(program).absolutePath() + QStringLiteral("/../lib/koviron"));
}

void set_program_module_folder(const QString& folder)
{
    chosen_folder() = folder;
}

QString program_module_file(const QString& module)
{
    return QDir(program_module_folder()).filePath(QStringLiteral("lib%1.so").arg(module));
}

QFunctionPointer program_module_entry(const QString& module, const char* entry)
{
    // QLibrary's destructor leaves the module loaded: what was resolved stays callable.
    QLibrary library(program_module_file(module));
    return library.resolve(entry);
}

QString module_not_loaded_text(const QString& module)
{
    return QStringLiteral("не загружается модуль программы %1 (переустановите программу)")
        .arg(QDir::toNativeSeparators(program_module_file(module)));
}

} // namespace kovir
