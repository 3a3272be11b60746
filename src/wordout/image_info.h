#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace kovir {

// The picture formats the letterhead takes, told from a file's first bytes.
enum class ImageFormat { Png, Jpeg, Gif, Bmp, Tiff };

// How many first bytes image_format needs.
inline constexpr int kImageSignatureBytes = 8;

// The format whose signature the bytes start with; none for anything else.
std::optional<ImageFormat> image_format(const QByteArray& first_bytes);

// The extension a document package files the format under: "png", "jpeg", "gif", "bmp", "tiff".
const char* image_extension(ImageFormat format);

// What the file itself says of a PNG, JPEG, GIF or BMP picture: its size in pixels and, when it
// keeps one, its resolution in dots per inch.
struct ImageInfo {
    ImageFormat format = ImageFormat::Png;
    QSize pixels;
    std::optional<QSizeF> dpi;
};

// None when the bytes hold no such picture or its header is cut short.
std::optional<ImageInfo> image_info(const QByteArray& bytes);

} // namespace kovir
