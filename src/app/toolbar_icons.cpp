#include "app/toolbar_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <map>
#include <utility>

namespace kovir {

namespace {

// Draws the glyph at whatever size is asked for, when it is first asked for: painting every size
// up front loaded a font for each and made up a third of the start-up.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(QString glyph, QColor color) : glyph_(std::move(glyph)), color_(std::move(color)) { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const int size = qMin(rect.width(), rect.height());
        const QRectF square(rect.x() + (rect.width() - size) / 2.0, rect.y() + (rect.height() - size) / 2.0, size, size);
        QColor fill = color_;
        if (mode == QIcon::Disabled) {
            const int gray = qGray(fill.rgb());
            fill = QColor(gray, gray, gray).lighter(130);
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(fill.darker(140));
        painter->setBrush(fill);
        painter->drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), size / 5.0, size / 5.0);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(qMax(1, glyph_.size() > 1 ? size * 2 / 5 : size * 3 / 5));
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(square, Qt::AlignCenter, glyph_);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const auto key = std::make_tuple(size.width(), size.height(), int(mode));
        auto found = cache_.find(key);
        if (found != cache_.end())
            return found->second;
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        painter.end();
        return cache_.emplace(key, pm).first->second;
    }

    QIconEngine* clone() const override { return new GlyphIconEngine(glyph_, color_); }

private:
    QString glyph_;
    QColor color_;
    std::map<std::tuple<int, int, int>, QPixmap> cache_;
};

} // namespace

QIcon make_toolbar_icon(const QString& glyph, const QColor& color)
{
    return QIcon(new GlyphIconEngine(glyph, color));
}

} // namespace kovir
