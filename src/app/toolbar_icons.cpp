#include "app/toolbar_icons.h"

#include "app/glyph_tile.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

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
        QImage sheet(tile_sheet_path(scale, mode));
        // A sheet of another size belongs to another toolbar: its tiles would be the wrong ones.
        if (sheet.size() != tile_sheet_size(scale))
            sheet = QImage();
        found = sheets.emplace(key, sheet).first;
    }
    return found->second;
}

// Each size is made when it is first asked for: painting every size up front loaded a font for
// each and made up a third of the start-up.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(QString glyph, QColor color, int column)
        : glyph_(std::move(glyph)), color_(std::move(color)), column_(column)
    {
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

    QIconEngine* clone() const override { return new GlyphIconEngine(glyph_, color_, column_); }

private:
    // The tile drawn at build time, when there is one of this size; a null pixmap otherwise.
    QPixmap drawn_tile(const QSize& size, QIcon::Mode mode) const
    {
        if (column_ < 0 || size.width() != size.height())
            return {};
        for (int scale = 1; scale <= 2; ++scale) {
            if (size.width() != kToolbarIconSize * scale)
                continue;
            const QImage& sheet = tile_sheet(scale, mode);
            if (sheet.isNull())
                return {};
            return QPixmap::fromImage(sheet.copy(tile_rect(column_, scale)));
        }
        return {};
    }

    QString glyph_;
    QColor color_;
    int column_; // in the sheets drawn at build time; -1 for none
    std::map<std::tuple<int, int, int>, QPixmap> cache_;
};

} // namespace

QIcon make_toolbar_icon(const CommandRow& row)
{
    return QIcon(new GlyphIconEngine(row.icon_text, row.icon_color, tile_column(row.id)));
}

QIcon make_glyph_icon(const QString& glyph, const QColor& color)
{
    return QIcon(new GlyphIconEngine(glyph, color, -1));
}

} // namespace kovir
