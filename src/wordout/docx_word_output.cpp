/*
 * Takes the word processor calls, builds a DocxDocument from them, and on release() writes it as a
 * new file and reports through the hooks. start() makes the document; before it and after
 * release() the typing calls do nothing. release() packs the document, then write_new_file()
 * prepares the folder and takes the first free name. Exactly one outcome follows for a started
 * document: the written hook with the path, or the write_failed hook with the path that was tried,
 * each called only if it is set.
 */
#include "wordout/docx_word_output.h"

#include "wordout/docx_package.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace kovir {

namespace {

constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOthers
    = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

QString word_output_folder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("kovir/print"));
}

bool make_private_folder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
#ifdef Q_OS_UNIX
    // Only the owner may change a folder's mode, and another user's folder would stay under that
    // user's control, so it is refused.
    if (info.ownerId() != uint(::getuid()))
        return false;
#endif
    if ((info.permissions() & kOthers) && !QFile::setPermissions(folder, kOwnerOnlyFolder))
        return false;
    // The permissions are read from the disk afresh, because info still holds the earlier ones; a
    // folder that kept any bit for others gives false.
    return !(QFileInfo(folder).permissions() & kOthers);
}

int remove_old_printed_files(const QString& folder, const QDateTime& now)
{
    const QDateTime oldest = now.addDays(-7);
    int removed = 0;
    // Only the folder itself is listed, not its subfolders, and symbolic links are passed over.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (files.hasNext()) {
        files.next();
        // A file written exactly seven days ago stays; one whose removal fails is simply not
        // counted.
        if (files.fileInfo().lastModified() < oldest && QFile::remove(files.filePath()))
            ++removed;
    }
    return removed;
}

QString word_output_base_name(const QString& kind, const QString& patient, const QDateTime& when)
{
    // Characters no file system takes, and control characters, make way for a blank.
    QString who;
    for (const QChar c : patient)
        who += (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("\\/:*?\"<>|").contains(c))
            ? QLatin1Char(' ')
            : c;
    // Runs of blanks, including those just put in, become one: "A/ B" turns into "A  B" and then
    // "A B".
    who = who.simplified();
    // Short enough for any file system, and never cut between the halves of a surrogate pair.
    qsizetype keep = qMin<qsizetype>(who.size(), 60);
    // With 70 units the cut falls after index 59; if that unit is a high surrogate, keep drops to
    // 59 and the whole pair goes.
    if (keep > 0 && keep < who.size() && who.at(keep - 1).isHighSurrogate())
        --keep;
    // The cut may fall right after a blank, which would leave two blanks before the date once the
    // pieces are joined.
    who = who.left(keep).trimmed();
    QStringList pieces{kind};
    if (!who.isEmpty())
        pieces << who;
    // The time is written with hyphens, since a colon is among the characters replaced above.
    pieces << when.toString(QStringLiteral("dd.MM.yyyy")) << when.toString(QStringLiteral("HH-mm-ss"));
    return pieces.join(QLatin1Char(' '));
}

std::optional<QString> write_new_file(const QString& folder, const QString& base_name, const QByteArray& bytes,
                                      QString* attempted_path)
{
    const QDir dir(folder);
    // The first name is set before the folder is touched, so a failure there still has a path to
    // report.
    QString path = dir.filePath(base_name + QStringLiteral(".docx"));
    if (attempted_path)
        *attempted_path = path;
    if (!make_private_folder(folder))
        return std::nullopt;
    for (int n = 1; n <= 999; ++n) {
        path = dir.filePath(n == 1 ? base_name + QStringLiteral(".docx")
                                   : QStringLiteral("%1 (%2).docx").arg(base_name).arg(n));
        if (attempted_path)
            *attempted_path = path;
        QFile file(path);
        // NewOnly makes the open fail on an existing file, so checking and creating are one step
        // and two runs cannot take the same name. The mode is given at creation, not set
        // afterwards.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile)) {
            // A taken name moves on to the next number; any other failure would repeat for every
            // name, so the search ends.
            if (QFile::exists(path))
                continue;
            return std::nullopt;
        }
        // QFile buffers its writes, so a full disk may show only at the flush.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.close();
            file.remove();
            return std::nullopt;
        }
        file.close();
        // Closing can fail too, and then the file may not be whole, so the error is checked once
        // more before the path is returned.
        if (file.error() != QFileDevice::NoError) {
            file.remove();
            return std::nullopt;
        }
        return path;
    }
    return std::nullopt;
}

DocxWordOutput::DocxWordOutput(DocxOutputHooks hooks) : hooks_(std::move(hooks)) { }

bool DocxWordOutput::start()
{
    document_ = std::make_unique<DocxDocument>();
    return true;
}

template <typename Change>
void DocxWordOutput::change_font(Change change)
{
    // The font is copied, changed in one property and set again, so the other properties stay as
    // they were.
    if (!document_)
        return;
    PageFont font = document_->font();
    change(font);
    document_->set_font(font);
}

void DocxWordOutput::set_font_size(const QString& points)
{
    bool ok = false;
    const double value = points.trimmed().toDouble(&ok);
    // The sizes a word processor takes: 1 to 1638 points, in half points.
    if (!ok || !(value >= 1 && value <= 1638))
        return;
    // "10.5" gives 21 half points; "10.25" gives 20.5, which rounds to 21.
    change_font([&](PageFont& f) { f.half_points = int(std::lround(value * 2)); });
}

void DocxWordOutput::set_bold(bool on)
{
    change_font([on](PageFont& f) { f.bold = on; });
}

void DocxWordOutput::set_italic(bool on)
{
    change_font([on](PageFont& f) { f.italic = on; });
}

void DocxWordOutput::set_underline(bool on)
{
    change_font([on](PageFont& f) { f.underline = on; });
}

void DocxWordOutput::set_superscript(bool on)
{
    change_font([on](PageFont& f) { f.superscript = on; });
}

void DocxWordOutput::set_alignment(Alignment alignment)
{
    if (document_)
        document_->set_alignment(alignment);
}

void DocxWordOutput::set_keep_with_next(bool on)
{
    if (document_)
        document_->set_keep_with_next(on);
}

void DocxWordOutput::type_text(const QString& text)
{
    if (document_)
        document_->add_text(text);
}

void DocxWordOutput::type_paragraph()
{
    if (document_)
        document_->end_paragraph();
}

void DocxWordOutput::add_picture(const QString& path, std::optional<double> width_cm)
{
    if (!document_ || !hooks_.load_picture)
        return;
    if (const std::optional<DocxPicture> picture = hooks_.load_picture(path))
        document_->add_picture(*picture, width_cm);
}

void DocxWordOutput::number_pages()
{
    if (document_)
        document_->number_pages();
}

void DocxWordOutput::set_running_header(const QString& text)
{
    if (document_)
        document_->set_running_header(text);
}

void DocxWordOutput::release()
{
    if (!document_)
        return;
    const QByteArray bytes = document_->package();
    // The document is gone before any hook runs, so document() is null inside them and a second
    // release() returns at once.
    document_.reset();
    QString attempted;
    QString why;
    std::optional<QString> path;
    if (!bytes.isEmpty()) {
        path = write_new_file(hooks_.folder, hooks_.base_name, bytes, &attempted);
    } else {
        // An empty package means that packing failed and no file was tried, so the path is put
        // together here for the message. After a failed write, why stays empty.
        attempted = QDir(hooks_.folder).filePath(hooks_.base_name + QStringLiteral(".docx"));
        why = zipping_unavailable_text();
    }
    if (!path) {
        if (hooks_.write_failed)
            hooks_.write_failed(attempted, why);
        return;
    }
    if (hooks_.written)
        hooks_.written(*path);
}

} // namespace kovir
