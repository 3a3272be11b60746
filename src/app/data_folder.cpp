/*
 * Picks the folder for the program's data, checks that it can be used and words the Russian
 * messages for when it cannot. choose_data_folder works from its inputs alone; the path and source
 * it returns go to prepare_data_folder and lacks_journal, which look at the disk. The source
 * weighs as much there as the path: it settles whether a missing folder may be created and whether
 * a missing "Док" is worth a question.
 */
#include "app/data_folder.h"

#include "app/product.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kovir {

namespace {

QString absolute_from(const QString& base, const QString& path)
{
    // An absolute path passes through and base is ignored; a relative one is joined and its dots
    // folded, so "../b" from /home/a gives /home/b.
    return QDir::cleanPath(QDir(base).absoluteFilePath(path.trimmed()));
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

DataFolderChoice choose_data_folder(const DataFolderInputs& in)
{
    if (!in.command_line.trimmed().isEmpty())
        return {absolute_from(in.working_dir, in.command_line), DataFolderSource::CommandLine};
    if (!in.setting.trimmed().isEmpty())
        return {absolute_from(in.home_dir, in.setting), DataFolderSource::Setting};
    if (in.program_dir_is_portable)
        return {QDir::cleanPath(in.program_dir), DataFolderSource::ProgramFolder};
    return {QDir::cleanPath(in.documents_dir + QLatin1Char('/') + product_name()), DataFolderSource::Documents};
}

bool folder_takes_files(const QString& dir)
{
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".kovir-probe-XXXXXX")));
    return probe.open(); // removed again when probe goes
}

bool program_folder_is_portable(const QString& program_dir)
{
    const QDir dir(program_dir);
    // The probe comes last, so a folder with neither marker is never written to.
    return (QFileInfo::exists(dir.filePath(QStringLiteral("Док"))) || QFileInfo::exists(dir.filePath(kHelpPageName)))
        && folder_takes_files(program_dir);
}

QString prepare_data_folder(const DataFolderChoice& choice)
{
    const QString& path = choice.path;
    const QString tail = QStringLiteral(" Журнал и протоколы не смогут быть сохранены.");
    if (choice.source == DataFolderSource::Documents && !QFileInfo(path).isDir() && !QDir().mkpath(path))
        return QStringLiteral("Не удалось создать папку данных %1.").arg(shown(path)) + tail;
    // A missing folder from the other sources ends here, and so does a path of theirs that names a
    // plain file.
    if (!QFileInfo(path).isDir())
        return QStringLiteral("Папка данных %1 не найдена.").arg(shown(path)) + tail;
    if (!folder_takes_files(path))
        return QStringLiteral("В папку данных %1 нельзя записать.").arg(shown(path)) + tail;
    return {};
}

bool lacks_journal(const DataFolderChoice& choice)
{
    const bool named = choice.source == DataFolderSource::CommandLine || choice.source == DataFolderSource::Setting;
    // A missing folder gives false here, since prepare_data_folder has its own message for it.
    return named && QFileInfo(choice.path).isDir()
        && !QFileInfo::exists(QDir(choice.path).filePath(QStringLiteral("Док")));
}

QString no_journal_text(const QString& data_dir)
{
    return QStringLiteral("В папке данных %1 нет журнала отделения. Если это папка на сервере, она, возможно, не "
                          "подключена.")
        .arg(shown(data_dir));
}

QString new_journal_question_text(const QString& data_dir)
{
    return no_journal_text(data_dir) + QStringLiteral(" Создать новый журнал здесь?");
}

QString find_help_page(const QString& program_dir, const QStringList& installed_dirs)
{
    const QString beside = QDir(program_dir).filePath(kHelpPageName);
    if (QFileInfo(beside).isFile())
        return beside;
    for (const QString& dir : installed_dirs) {
        const QString page = QDir(dir).filePath(kHelpPageName);
        if (QFileInfo(page).isFile())
            return page;
    }
    return beside;
}

QStringList installed_data_dirs()
{
    QStringList dirs;
    // The system's order is kept, the user's own folder first, so find_help_page prefers a page
    // there.
    for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << QDir(base).filePath(QStringLiteral("kovir"));
    return dirs;
}

} // namespace kovir
