/*
 * Makes the .docx run of one command and loads the pictures it embeds. The factory reads the clock
 * and hands kind and patient to open_word_processor, which gives the output object its folder, its
 * file name and three callbacks: one reads a picture, one opens the written file, one reports a
 * failed write. The message texts are built apart from the boxes that show them.
 */
#include "wordout/word_processor.h"

#include "app/product.h"
#include "widgets/messages.h"
#include "wordout/docx_word_output.h"
#include "wordout/image_info.h"

#include <QBuffer>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace kovir {

namespace {

const QString kTitle = product_caption();

} // namespace

QString word_file_not_written_text(const QString& path, const QString& why)
{
    QString text = QStringLiteral("Не удалось записать документ для word в файл\n") + QDir::toNativeSeparators(path);
    if (!why.isEmpty())
        text += QStringLiteral("\nПричина: ") + why;
    return text;
}

QString word_file_not_opened_text(const QString& path)
{
    return QStringLiteral("Документ записан в файл\n") + QDir::toNativeSeparators(path)
        + QStringLiteral("\nно ни одна программа не открыла его. Откройте файл сами.");
}

std::optional<DocxPicture> load_picture_file(const QString& path)
{
    QFile file(path);
    // Unbuffered: a read asks for no more than it needs.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    // The master lets "Все файлы" be picked: the first bytes tell a picture before the whole is read.
    DocxPicture picture;
    picture.bytes = file.read(kImageSignatureBytes);
    if (!image_format(picture.bytes))
        return std::nullopt;
    // The first read moved the file position, so this adds the rest and the bytes are whole again.
    picture.bytes += file.readAll();
    // Known first bytes do not prove a picture: a file that fails to decode is refused even so.
    const QImage image = QImage::fromData(picture.bytes);
    if (image.isNull())
        return std::nullopt;
    // Here the file's own bytes are kept and nothing is encoded again; the decoded image served
    // only as a check.
    if (const std::optional<ImageInfo> info = image_info(picture.bytes)) {
        picture.pixels = info->pixels;
        picture.dpi = info->dpi;
        picture.extension = QString::fromLatin1(image_extension(info->format));
        return picture;
    }
    // Formats a word processor may not take (TIFF) travel as PNG.
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG"))
        return std::nullopt;
    picture.bytes = png;
    // The size comes from the decoded image, and dpi keeps the default of DocxPicture.
    picture.pixels = image.size();
    picture.extension = QStringLiteral("png");
    return picture;
}

std::unique_ptr<WordOutput> open_word_processor(QWidget* message_parent, const QString& kind, const QString& patient,
                                                const QDateTime& when)
{
    // The callbacks may run after the parent widget is gone: QPointer is then null, where a plain
    // pointer would dangle.
    QPointer<QWidget> parent(message_parent);
    DocxOutputHooks hooks;
    hooks.folder = word_output_folder();
    hooks.base_name = word_output_base_name(kind, patient, when);
    hooks.load_picture = load_picture_file;
    hooks.written = [parent](const QString& path) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            show_message(parent, word_file_not_opened_text(path), kTitle);
    };
    hooks.write_failed = [parent](const QString& path, const QString& why) {
        show_message(parent, word_file_not_written_text(path, why), kTitle);
    };
    return std::make_unique<DocxWordOutput>(std::move(hooks));
}

WordOutputFactory word_processor_factory(QWidget* message_parent)
{
    QPointer<QWidget> parent(message_parent);
    return [parent](const QString& kind, const QString& patient) {
        // The time is taken at each call, not when the factory is made, so each run passes its own
        // to the file name.
        return open_word_processor(parent, kind, patient, QDateTime::currentDateTime());
    };
}

} // namespace kovir
