#pragma once

#include <QLabel>

namespace kovir {

// A label that acts as a button: a single-line border while the mouse is held down on it,
// and clicked() when released over it (only while enabled).
class PressLabel : public QLabel {
    Q_OBJECT
public:
    explicit PressLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void set_pressed(bool pressed);
};

} // namespace kovir
