// Draws the toolbar's tiles into PNG sheets at build time, so that the program reads pictures at
// start instead of loading a bold font and rasterising text for every button.
#include "app/commands.h"
#include "app/glyph_tile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace kovir;
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s 1X.png 1X_DISABLED.png 2X.png 2X_DISABLED.png\n", argv[0]);
        return 2;
    }
    // Fonts come from fontconfig as on a screen; no display is needed to draw.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int next_path = 1;
    for (int scale = 1; scale <= 2; ++scale) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            QImage sheet(tile_sheet_size(scale), QImage::Format_ARGB32_Premultiplied);
            sheet.fill(Qt::transparent);
            QPainter painter(&sheet);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (const CommandRow& row : command_table()) {
                const int column = tile_column(row.id);
                if (column < 0)
                    continue;
                // Each tile is painted on its own, as an icon is at run time, and copied into its
                // place: painted in place its curved edges come out a shade different.
                const QRect place = tile_rect(column, scale);
                QImage tile(place.size(), QImage::Format_ARGB32_Premultiplied);
                tile.fill(Qt::transparent);
                QPainter tile_painter(&tile);
                paint_glyph_tile(&tile_painter, tile.rect(), row.icon_text, row.icon_color, mode, tile_hinting(scale));
                tile_painter.end();
                painter.drawImage(place.topLeft(), tile);
            }
            painter.end();
            const char* path = argv[next_path++];
            if (!sheet.save(QString::fromLocal8Bit(path), "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", path);
                return 1;
            }
        }
    }
    return 0;
}
