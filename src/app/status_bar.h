#pragma once

#include <QStatusBar>

class QLabel;
class QTimer;

namespace kovir {

// sb: a text panel, then the date and the time, which keep themselves current.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QLabel* text_panel() const { return text_; }
    QLabel* date_panel() const { return date_; }
    QLabel* time_panel() const { return time_; }

private:
    void tick();

    QLabel* text_;
    QLabel* date_;
    QLabel* time_;
    QTimer* timer_;
};

} // namespace kovir
