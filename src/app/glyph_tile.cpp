/*
 * Paints glyph tiles and reads ready-made sheets of them from the program's resources.
 * painted_tile hands paint_glyph_tile a transparent image to draw on, while read_tile_sheet wraps
 * stored pixels without painting. Sheet width and button column both come from counting the
 * command_table rows that have a toolbar key, so reordering those rows moves the columns without
 * changing the expected size.
 */
#include "app/glyph_tile.h"

#include <QPainter>
#include <QResource>

namespace kovir {

void paint_glyph_tile(QPainter* painter, const QRect& rect, const QString& glyph, const QColor& color, QIcon::Mode mode,
                      QFont::HintingPreference hinting)
{
    const int size = qMin(rect.width(), rect.height());
    const QRectF square(rect.x() + (rect.width() - size) / 2.0, rect.y() + (rect.height() - size) / 2.0, size, size);
    QColor fill = color;
    if (mode == QIcon::Disabled) {
        const int gray = qGray(fill.rgb());
        fill = QColor(gray, gray, gray).lighter(130);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(fill.darker(140));
    painter->setBrush(fill);
    // The half-pixel inset keeps the one-pixel outline inside the square, where it would otherwise
    // be cut at the edge.
    painter->drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), size / 5.0, size / 5.0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setHintingPreference(hinting);
    // A 24-pixel tile gives 14 pixels to a single character and 9 to a longer glyph; Qt needs a
    // size above zero, hence the floor.
    font.setPixelSize(qMax(1, glyph.size() > 1 ? size * 2 / 5 : size * 3 / 5));
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(square, Qt::AlignCenter, glyph);
    painter->restore();
}

QImage painted_tile(int side, const QString& glyph, const QColor& color, QIcon::Mode mode,
                    QFont::HintingPreference hinting)
{
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    paint_glyph_tile(&painter, tile.rect(), glyph, color, mode, hinting);
    painter.end();
    return tile;
}

QString tile_sheet_path(int scale, QIcon::Mode mode)
{
    return QStringLiteral(":/toolbar/toolbar_tiles_%1x%2.argb")
        .arg(scale)
        .arg(mode == QIcon::Disabled ? QStringLiteral("_disabled") : QString());
}

QSize tile_sheet_size(int scale)
{
    int columns = 0;
    for (const CommandRow& row : command_table())
        columns += row.toolbar_key.isEmpty() ? 0 : 1;
    return QSize(columns, 1) * kToolbarIconSize * scale;
}

QImage read_tile_sheet(int scale, QIcon::Mode mode)
{
    const QResource resource(tile_sheet_path(scale, mode));
    const QSize size = tile_sheet_size(scale);
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    // The pixels are used raw, so compressed data or a different byte count must stop here; the
    // image would otherwise read garbage or past the end.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || resource.size() != bytes)
        return {};
    // The image borrows the resource's read-only bytes; Qt copies them only if the image is
    // modified.
    return QImage(resource.data(), size.width(), size.height(), size.width() * 4, kTileSheetFormat);
}

QRect tile_rect(int column, int scale)
{
    const int side = kToolbarIconSize * scale;
    return QRect(column * side, 0, side, side);
}

QFont::HintingPreference tile_hinting(int scale)
{
    return scale > 1 ? QFont::PreferNoHinting : QFont::PreferDefaultHinting;
}

QString window_icon_glyph()
{
    return QStringLiteral("К");
}

QColor window_icon_color()
{
    return QColor(0x00, 0x80, 0x80);
}

QString window_icon_path(int side)
{
    return QStringLiteral(":/toolbar/window_icon_%1.png").arg(side);
}

int tile_column(CommandId id)
{
    int column = 0;
    for (const CommandRow& row : command_table()) {
        // The match is tested before counting, so the first button gets column 0.
        if (row.id == id)
            return row.toolbar_key.isEmpty() ? -1 : column;
        column += row.toolbar_key.isEmpty() ? 0 : 1;
    }
    return -1;
}

} // namespace kovir
