/*
 * Draws the two pictures with QPainter instead of loading image files. Both functions start from a
 * transparent pixmap and give positions and pen widths as fractions of the size asked for, so the
 * drawing scales with it.
 */
#include "help/pictures.h"

#include <QPainter>

namespace kovir {

namespace {

const QColor kTeal(0x00, 0x80, 0x80);

QPixmap blank(int size)
{
    QPixmap pm(size, size);
    // A new QPixmap has undefined content, so it must be filled before painting.
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

// An open book with a question mark on its right page.
QPixmap help_picture(int size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF left(s * 0.06, s * 0.18, s * 0.44, s * 0.64);
    const QRectF right(s * 0.50, s * 0.18, s * 0.44, s * 0.64);
    p.setPen(QPen(kTeal.darker(130), s / 24.0));
    p.setBrush(QColor(0xe6, 0xf4, 0xf4));
    p.drawRoundedRect(left, s * 0.05, s * 0.05);
    p.setBrush(Qt::white);
    p.drawRoundedRect(right, s * 0.05, s * 0.05);
    p.setPen(QPen(kTeal, s / 28.0));
    for (int i = 0; i < 4; ++i) {
        // The text lines of the left page; at size 36 they lie at 11.52, 15.84, 20.16 and 24.48.
        const qreal y = s * (0.32 + i * 0.12);
        p.drawLine(QPointF(s * 0.13, y), QPointF(s * 0.43, y));
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // A font's pixel size must be above zero, so size must be at least 2.
    f.setPixelSize(int(s * 0.5));
    p.setFont(f);
    p.setPen(kTeal);
    p.drawText(right, Qt::AlignCenter, QStringLiteral("?"));
    return pm;
}

// A teal tile with a white cross and the initial of the program.
QPixmap about_picture(int size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(kTeal.darker(140), s / 32.0));
    p.setBrush(kTeal);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.18, s * 0.18);
    // Both bars of the cross are centred on (0.765, 0.225) of the size.
    p.fillRect(QRectF(s * 0.73, s * 0.12, s * 0.07, s * 0.21), Qt::white);
    p.fillRect(QRectF(s * 0.66, s * 0.19, s * 0.21, s * 0.07), Qt::white);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setBold(true);
    f.setPixelSize(int(s * 0.52));
    p.setFont(f);
    p.setPen(Qt::white);
    // The letter's box lies to the left and low, leaving the upper right corner to the cross.
    p.drawText(QRectF(s * 0.04, s * 0.24, s * 0.66, s * 0.70), Qt::AlignCenter, QStringLiteral("К"));
    return pm;
}

} // namespace kovir
