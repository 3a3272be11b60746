#pragma once

#include "reports/month_figures.h"

#include <QWidget>

#include <vector>

namespace kovir {

// Bars of the admitted and the discharged of each month, drawn with QPainter, with Russian axis
// labels and a legend.
class AdmissionsChart : public QWidget {
    Q_OBJECT
public:
    explicit AdmissionsChart(QWidget* parent = nullptr);

    void set_months(std::vector<MonthFigures> months);
    const std::vector<MonthFigures>& months() const { return months_; }

    QSize sizeHint() const override { return {640, 260}; }
    QSize minimumSizeHint() const override { return {320, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<MonthFigures> months_;
};

// A round step for an axis that reaches at least top in about five steps: 1, 2, 5 times a power of ten.
qint64 axis_step(qint64 top);

} // namespace kovir
