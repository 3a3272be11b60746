#include "app/toolbar_icons.h"

#include "app/glyph_tile.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <utility>

namespace kovir {

namespace {

// The sheet of one scale and mode, read when one of its tiles is first asked for.
const QImage& tile_sheet(int scale, QIcon::Mode mode)
{
    static std::map<std::pair<int, bool>, QImage> sheets;
    const auto key = std::make_pair(scale, mode == QIcon::Disabled);
    auto found = sheets.find(key);
    if (found == sheets.end()) {
        found = sheets.emplace(key, read_tile_sheet(scale, mode)).first;
    }
    return found->second;
}

// Where the sizes drawn at build time are: a column of the toolbar's sheets, or the window's files.
struct DrawnTiles {
    int column = -1;
    bool window = false;
};

// Each size is made when it is first asked for: painting every size up front loaded a font for
// each and made up a third of the start-up. A size drawn at build time is read, not painted.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(QString glyph, QColor color, DrawnTiles drawn)
        : glyph_(std::move(glyph)), color_(std::move(color)), drawn_(drawn)
    {
    }

    // A window manager is handed these sizes; none are named for a button, which asks for its own.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        if (drawn_.window) {
            for (int side : kWindowIconSides)
                sizes << QSize(side, side);
        }
        return sizes;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        paint_glyph_tile(painter, rect, glyph_, color_, mode);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const auto key = std::make_tuple(size.width(), size.height(), int(mode));
        auto found = cache_.find(key);
        if (found != cache_.end())
            return found->second;
        QPixmap pm = drawn_tile(size, mode);
        if (pm.isNull()) {
            pm = QPixmap(size);
            pm.fill(Qt::transparent);
            QPainter painter(&pm);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        return cache_.emplace(key, pm).first->second;
    }

    QIconEngine* clone() const override { return new GlyphIconEngine(glyph_, color_, drawn_); }

private:
    // The tile drawn at build time, when there is one of this size; a null pixmap otherwise.
    QPixmap drawn_tile(const QSize& size, QIcon::Mode mode) const
    {
        if (size.width() != size.height())
            return {};
        if (drawn_.window) {
            const bool drawn
                = std::find(kWindowIconSides.begin(), kWindowIconSides.end(), size.width()) != kWindowIconSides.end();
            return drawn && mode != QIcon::Disabled ? QPixmap(window_icon_path(size.width())) : QPixmap();
        }
        if (drawn_.column < 0)
            return {};
        for (int scale = 1; scale <= 2; ++scale) {
            if (size.width() != kToolbarIconSize * scale)
                continue;
            const QImage& sheet = tile_sheet(scale, mode);
            if (sheet.isNull())
                return {};
            return QPixmap::fromImage(sheet.copy(tile_rect(drawn_.column, scale)));
        }
        return {};
    }

    QString glyph_;
    QColor color_;
    DrawnTiles drawn_;
    std::map<std::tuple<int, int, int>, QPixmap> cache_;
};

} // namespace

QIcon make_toolbar_icon(const CommandRow& row)
{
    return QIcon(new GlyphIconEngine(row.icon_text, row.icon_color, DrawnTiles{tile_column(row.id), false}));
}

QIcon make_window_icon()
{
    // Painted, its four sizes loaded a bold font each at the start on an X screen.
    return QIcon(new GlyphIconEngine(window_icon_glyph(), window_icon_color(), DrawnTiles{-1, true}));
}

} // namespace kovir
