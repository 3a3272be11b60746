#pragma once

#include "app/commands.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

class QPainter;

namespace kovir {

// The toolbar shows its button pictures at this size, in device-independent pixels.
inline constexpr int kToolbarIconSize = 24;

// A button picture: a rounded tile in the command group's colour with a short white glyph; grey
// when the button is disabled. The hinting is the screen's unless told.
void paint_glyph_tile(QPainter* painter, const QRect& rect, const QString& glyph, const QColor& color, QIcon::Mode mode,
                      QFont::HintingPreference hinting = QFont::PreferDefaultHinting);
// The same, painted on its own into a transparent square of the given side.
QImage painted_tile(int side, const QString& glyph, const QColor& color, QIcon::Mode mode,
                    QFont::HintingPreference hinting = QFont::PreferDefaultHinting);

// The toolbar's tiles are drawn once at build time into a sheet per scale (1 and 2) and mode (normal
// and disabled): one column per button, in the toolbar's order. A start reads only the sheet it shows.
// The sheets are kept as their pixels (premultiplied ARGB, this machine's byte order), uncompressed,
// so that reading one decodes nothing.
QString tile_sheet_path(int scale, QIcon::Mode mode);
QSize tile_sheet_size(int scale);
inline constexpr QImage::Format kTileSheetFormat = QImage::Format_ARGB32_Premultiplied;
// The sheet as the program holds it (its pixels stay in the resource); null when it is missing or
// of another size, which would be another toolbar's.
QImage read_tile_sheet(int scale, QIcon::Mode mode);
QRect tile_rect(int column, int scale);
// Qt draws text unhinted on a scaled (HiDPI) screen: the tiles for one are drawn so too.
QFont::HintingPreference tile_hinting(int scale);
// The column of a command's button; -1 for a command without one.
int tile_column(CommandId id);

// The window's picture, a tile of the same kind, is drawn at build time at the sizes a window
// manager is handed.
inline constexpr std::array<int, 4> kWindowIconSides = {16, 32, 64, 128};
QString window_icon_glyph();
QColor window_icon_color();
QString window_icon_path(int side);

} // namespace kovir
