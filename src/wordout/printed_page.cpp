/*
 * Works out the printed size of a picture, in EMU, and reads the stored text that can fix its
 * width.
 */
#include "wordout/printed_page.h"

#include <algorithm>
#include <cmath>

namespace kovir {

PictureExtent picture_extent(const QSize& pixels, const std::optional<QSizeF>& dpi, std::optional<double> width_cm)
{
    using namespace printed_page;
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return {};
    const double aspect = double(pixels.height()) / pixels.width();
    double cx = 0;
    double cy = 0;
    if (width_cm) {
        cx = *width_cm * kEmuPerCm;
        cy = cx * aspect;
    } else {
        const QSizeF d = dpi.value_or(QSizeF(96, 96));
        cx = pixels.width() / d.width() * 914400;
        cy = pixels.height() / d.height() * 914400;
        // A picture of 96 by 192 pixels at 96 dpi is 914400 by 1828800 here and shrinks to 720000
        // by 1440000. A given width does not pass this limit.
        const double longer = std::max(cx, cy);
        if (longer > kLargestOwnPictureEmu) {
            cx = cx * kLargestOwnPictureEmu / longer;
            cy = cy * kLargestOwnPictureEmu / longer;
        }
    }
    if (cx > kColumnWidthEmu) {
        cy = cy * kColumnWidthEmu / cx;
        cx = kColumnWidthEmu;
    }
    // Comes after the width check and can only make the picture narrower, so the width still fits.
    if (cy > kColumnHeightEmu) {
        cx = cx * kColumnHeightEmu / cy;
        cy = kColumnHeightEmu;
    }
    // Keeps a very thin picture from being rounded to a side of 0.
    return {std::max<qint64>(1, std::llround(cx)), std::max<qint64>(1, std::llround(cy))};
}

std::optional<double> picture_width_cm(const QString& stored)
{
    QString text = stored.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double cm = text.toDouble(&ok);
    if (!ok || !std::isfinite(cm) || cm <= 0)
        return std::nullopt;
    return cm;
}

} // namespace kovir
