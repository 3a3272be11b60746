/*
 * Makes a label clickable by drawing a frame on a left press and, on the left release, removing it
 * and emitting the signal if the pointer is still inside.
 */
#include "widgets/press_label.h"

#include <QMouseEvent>

namespace kovir {

PressLabel::PressLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
}

void PressLabel::set_pressed(bool pressed)
{
    setFrameShape(pressed ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
}

void PressLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        set_pressed(true);
    QLabel::mousePressEvent(event);
}

void PressLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        set_pressed(false);
        // Qt sends the release to the label that got the press, so dragging off before letting go
        // cancels the click.
        if (isEnabled() && rect().contains(event->position().toPoint()))
            emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace kovir
