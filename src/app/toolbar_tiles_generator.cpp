// Draws the toolbar's tiles into sheets of pixels, and the window's picture into PNG files, at build
// time, so that the program reads pictures at start instead of loading a bold font and rasterising
// text for each.
#include "app/commands.h"
#include "app/glyph_tile.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace kovir;
    if (argc != 5 + int(kWindowIconSides.size())) {
        std::fprintf(stderr, "usage: %s 1X.argb 1X_DISABLED.argb 2X.argb 2X_DISABLED.argb WINDOW_16.png ...\n", argv[0]);
        return 2;
    }
    // Fonts come from fontconfig as on a screen; no display is needed to draw.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int next_path = 1;
    auto save = [&](const QImage& image) {
        const char* path = argv[next_path++];
        if (image.save(QString::fromLocal8Bit(path), "PNG"))
            return true;
        std::fprintf(stderr, "cannot write %s\n", path);
        return false;
    };
    auto save_pixels = [&](const QImage& image) {
        const char* path = argv[next_path++];
        QFile file(QString::fromLocal8Bit(path));
        const auto bytes = qint64(image.sizeInBytes());
        if (image.format() == kTileSheetFormat && image.bytesPerLine() == image.width() * 4
            && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(reinterpret_cast<const char*>(image.constBits()), bytes) == bytes)
            return true;
        std::fprintf(stderr, "cannot write %s\n", path);
        return false;
    };
    for (int scale = 1; scale <= 2; ++scale) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            QImage sheet(tile_sheet_size(scale), kTileSheetFormat);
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
                painter.drawImage(place.topLeft(),
                                  painted_tile(place.width(), row.icon_text, row.icon_color, mode, tile_hinting(scale)));
            }
            painter.end();
            if (!save_pixels(sheet))
                return 1;
        }
    }
    for (int side : kWindowIconSides) {
        if (!save(painted_tile(side, window_icon_glyph(), window_icon_color(), QIcon::Normal)))
            return 1;
    }
    return 0;
}
