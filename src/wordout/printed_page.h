#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

namespace kovir {

// The printed page, the same in every way out: A4, margins of 30 mm left, 15 mm right and 20 mm at
// the top and the bottom, the header and the footer 12.5 mm from the edge. In twips (1/1440 inch).
namespace printed_page {
inline constexpr int kWidth = 11906;
inline constexpr int kHeight = 16838;
inline constexpr int kTop = 1134;
inline constexpr int kRight = 850;
inline constexpr int kBottom = 1134;
inline constexpr int kLeft = 1701;
inline constexpr int kHeader = 708;
inline constexpr int kFooter = 708;
inline constexpr qint64 kEmuPerTwip = 635;
inline constexpr qint64 kEmuPerPoint = 12700;
inline constexpr qint64 kEmuPerCm = 360000;
// The text area, in EMU (914400 an inch).
inline constexpr qint64 kColumnWidthEmu = (kWidth - kLeft - kRight) * kEmuPerTwip;
inline constexpr qint64 kColumnHeightEmu = (kHeight - kTop - kBottom) * kEmuPerTwip;
// A picture with no width of its own keeps its size up to this, on its longer side.
inline constexpr qint64 kLargestOwnPictureEmu = 4 * kEmuPerCm;
// The face of every text the program types.
inline constexpr const char* kFontFamily = "Times New Roman";
} // namespace printed_page

// The size of a picture on the page, in EMU.
struct PictureExtent {
    qint64 cx = 0;
    qint64 cy = 0;
    bool operator==(const PictureExtent&) const = default;
};

// width_cm wide when given, else the picture's own size (96 dpi when it keeps no resolution) with
// its longer side at most 4 cm; then narrowed to the text column and lowered to the text area's
// height, the proportions kept.
PictureExtent picture_extent(const QSize& pixels, const std::optional<QSizeF>& dpi, std::optional<double> width_cm);

// The letterhead's "pic_width" as a width in centimetres: a number above 0, with a point or a comma;
// none for anything else.
std::optional<double> picture_width_cm(const QString& stored);

} // namespace kovir
