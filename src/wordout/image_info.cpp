/*
 * Recognises a picture by its leading bytes and reads its pixel size and resolution straight from
 * the header, without decoding the picture. image_info() asks image_format() first and hands the
 * bytes to the reader of that format, which checks the length before it indexes into them. The
 * result then passes one common filter: a size that is not positive gives none, while a resolution
 * below 1 dpi is dropped and the size kept. TIFF is recognised but has no reader, so it gives no
 * info.
 */
#include "wordout/image_info.h"

#include <cmath>
#include <cstdlib>

namespace kovir {

namespace {

// The caller must have checked that at + bytes lies within b. The quint8 cast keeps a byte of 0x80
// or more from spreading its sign into the higher bits. Bytes 01 2C give 1 * 256 + 44 = 300.
quint32 big_endian(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int k = 0; k < bytes; ++k)
        v = (v << 8) | quint8(b[at + k]);
    return v;
}

quint32 little_endian(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    // Goes from the last byte, the most significant one, down: 2C 01 gives 300.
    for (int k = bytes - 1; k >= 0; --k)
        v = (v << 8) | quint8(b[at + k]);
    return v;
}

std::optional<QSizeF> png_dpi(const QByteArray& b)
{
    // The chunks start after the 8-byte signature, each one a length, a type, the data and a
    // checksum.
    qsizetype at = 8;
    while (at + 8 <= b.size()) {
        const quint32 length = big_endian(b, at, 4);
        const QByteArray type = b.mid(at + 4, 4);
        // 17 bytes are the length and type (8), the two densities (8) and the unit byte at at +
        // 16.
        if (type == "pHYs" && length >= 9 && at + 17 <= b.size()) {
            if (b[at + 16] != 1) // unit unknown: an aspect ratio only
                return std::nullopt;
            // Dots per metre to dots per inch: 3780 gives 96.012, which image_info() rounds to 96.
            return QSizeF(big_endian(b, at + 8, 4) * 0.0254, big_endian(b, at + 12, 4) * 0.0254);
        }
        // pHYs has to stand before the picture data, so IDAT ends the search. A length greater
        // than the whole file is damage.
        if (type == "IDAT" || type == "IEND" || length > quint32(b.size()))
            return std::nullopt;
        // The length counts the data alone; the other 12 bytes are the length, type and checksum
        // fields.
        at += 12 + qsizetype(length);
    }
    return std::nullopt;
}

std::optional<ImageInfo> png_info(const QByteArray& b)
{
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (b.size() < 24 || b.mid(12, 4) != "IHDR")
        return std::nullopt;
    return ImageInfo{ImageFormat::Png, QSize(int(big_endian(b, 16, 4)), int(big_endian(b, 20, 4))), png_dpi(b)};
}

// Looks only at a JFIF segment right after the start marker; a JPEG that begins otherwise keeps
// its size but gets no resolution.
std::optional<QSizeF> jfif_dpi(const QByteArray& b)
{
    // JFIF: FF D8, FF E0, length, "JFIF\0", version (2), units, x density (2), y density (2).
    if (b.size() < 18 || quint8(b[2]) != 0xFF || quint8(b[3]) != 0xE0 || b.mid(6, 5) != QByteArray("JFIF\0", 5))
        return std::nullopt;
    const int units = quint8(b[13]);
    const double x = big_endian(b, 14, 2);
    const double y = big_endian(b, 16, 2);
    if (units == 1)
        return QSizeF(x, y);
    // Dots per centimetre: 118 gives 299.72, too far from 300 for image_info() to round.
    if (units == 2)
        return QSizeF(x * 2.54, y * 2.54);
    return std::nullopt;
}

std::optional<ImageInfo> jpeg_info(const QByteArray& b)
{
    // Marker segments up to the first start of frame, which holds the height and the width.
    qsizetype at = 2;
    while (at + 4 <= b.size()) {
        if (quint8(b[at]) != 0xFF)
            return std::nullopt;
        const int marker = quint8(b[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const qsizetype length = big_endian(b, at + 2, 2);
        // C4, C8 and CC lie in the range of the frame markers but start no frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size())
                return std::nullopt;
            // Counted from the marker: marker 2 bytes, length 2, precision 1, then the height at 5
            // and the width at 7.
            return ImageInfo{ImageFormat::Jpeg, QSize(int(big_endian(b, at + 7, 2)), int(big_endian(b, at + 5, 2))),
                             jfif_dpi(b)};
        }
        // No frame header is looked for past the scan data or the end marker. The length counts
        // its own two bytes, so less than 2 is damage.
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<ImageInfo> gif_info(const QByteArray& b)
{
    if (b.size() < 10)
        return std::nullopt;
    return ImageInfo{ImageFormat::Gif, QSize(int(little_endian(b, 6, 2)), int(little_endian(b, 8, 2))), std::nullopt};
}

std::optional<ImageInfo> bmp_info(const QByteArray& b)
{
    if (b.size() < 26)
        return std::nullopt;
    const quint32 header = little_endian(b, 14, 4);
    if (header == 12) // the old OS/2 header: 16-bit sizes, no resolution
        return ImageInfo{ImageFormat::Bmp, QSize(int(little_endian(b, 18, 2)), int(little_endian(b, 20, 2))),
                         std::nullopt};
    // A negative height is a picture stored top-down.
    const QSize pixels(std::abs(qint32(little_endian(b, 18, 4))), std::abs(qint32(little_endian(b, 22, 4))));
    std::optional<QSizeF> dpi;
    // The densities at 38 and 42 belong to headers of 40 bytes or more. A stored 0 is dropped
    // later by image_info().
    if (header >= 40 && b.size() >= 46)
        dpi = QSizeF(qint32(little_endian(b, 38, 4)) * 0.0254, qint32(little_endian(b, 42, 4)) * 0.0254);
    return ImageInfo{ImageFormat::Bmp, pixels, dpi};
}

} // namespace

std::optional<ImageFormat> image_format(const QByteArray& b)
{
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return ImageFormat::Png;
    if (b.startsWith("\xFF\xD8\xFF"))
        return ImageFormat::Jpeg;
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return ImageFormat::Gif;
    if (b.startsWith("BM"))
        return ImageFormat::Bmp;
    // The explicit length keeps the zero byte, which would otherwise end the literal early.
    if (b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4)))
        return ImageFormat::Tiff;
    return std::nullopt;
}

const char* image_extension(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png:
        return "png";
    case ImageFormat::Jpeg:
        return "jpeg";
    case ImageFormat::Gif:
        return "gif";
    case ImageFormat::Bmp:
        return "bmp";
    case ImageFormat::Tiff:
        return "tiff";
    }
    return "png";
}

std::optional<ImageInfo> image_info(const QByteArray& bytes)
{
    const std::optional<ImageFormat> format = image_format(bytes);
    if (!format)
        return std::nullopt;
    std::optional<ImageInfo> info;
    switch (*format) {
    case ImageFormat::Png:
        info = png_info(bytes);
        break;
    case ImageFormat::Jpeg:
        info = jpeg_info(bytes);
        break;
    case ImageFormat::Gif:
        info = gif_info(bytes);
        break;
    case ImageFormat::Bmp:
        info = bmp_info(bytes);
        break;
    case ImageFormat::Tiff:
        break;
    }
    if (!info || info->pixels.width() <= 0 || info->pixels.height() <= 0)
        return std::nullopt;
    if (info->dpi && (info->dpi->width() < 1 || info->dpi->height() < 1))
        info->dpi.reset();
    if (info->dpi) {
        // Dots per metre stored for a whole number of dots per inch (11811 for 300) read as that number.
        auto whole = [](double v) {
            const double r = std::round(v);
            return std::abs(v - r) < 0.02 ? r : v;
        };
        info->dpi = QSizeF(whole(info->dpi->width()), whole(info->dpi->height()));
    }
    return info;
}

} // namespace kovir
