/*
 * Draws a grouped bar chart of admitted and discharged counts per month straight onto a widget.
 * set_months stores the figures and schedules a repaint; paintEvent then works everything out
 * afresh from the stored months, the widget's size and its font, so nothing else has to be kept in
 * step. The value axis comes first, because axis_step's result fixes the left margin, the grid and
 * the scale that the bars share.
 */
#include "reports/admissions_chart.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kovir {

namespace {

const QColor kAdmitted(0x1f, 0x5f, 0xa8);
const QColor kDischarged(0x2e, 0x9d, 0x52);

QString short_month(int month)
{
    // The array is indexed without a check, so month must be 1 to 12.
    static const char* const kShort[]
        = {"янв", "фев", "мар", "апр", "май", "июн", "июл", "авг", "сен", "окт", "ноя", "дек"};
    return QString::fromUtf8(kShort[month - 1]);
}

} // namespace

// Tries 1, 2, 5, 10, 20, 50 and so on, and returns the first step whose fivefold reaches top. For
// top 37, five steps of 5 give only 25, so the answer is 10; for top 0 or less it is 1.
qint64 axis_step(qint64 top)
{
    qint64 power = 1;
    for (;;) {
        for (qint64 factor : {1, 2, 5}) {
            if (factor * power * 5 >= top)
                return factor * power;
        }
        power *= 10;
    }
}

AdmissionsChart::AdmissionsChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Chart"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void AdmissionsChart::set_months(std::vector<MonthFigures> months)
{
    months_ = std::move(months);
    update();
}

void AdmissionsChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics(font());
    const int line = metrics.height();

    // Starting from 1 keeps axis_top above zero when there are no months or only zeros, since the
    // scale divides by it.
    qint64 top = 1;
    for (const MonthFigures& m : months_)
        top = std::max({top, m.admitted, m.discharged});
    const qint64 step = axis_step(top);
    // Rounds top up to a whole number of steps: 37 with step 10 gives 40.
    const qint64 axis_top = (top + step - 1) / step * step;

    const QString title = QStringLiteral("Поступившие и выписанные по месяцам");
    const QString y_label = QStringLiteral("Больных");
    const QString x_label = QStringLiteral("Месяц");
    const int left = metrics.horizontalAdvance(QString::number(axis_top)) + line + 16;
    const int right = 16;
    const int plot_top = 2 * line + 12;
    const int bottom = 3 * line + 12;
    const QRect plot(left, plot_top, std::max(10, width() - left - right), std::max(10, height() - plot_top - bottom));

    painter.setPen(palette().color(QPalette::WindowText));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRect(0, 4, width(), line), Qt::AlignHCenter, title);
    painter.setFont(font());

    // The legend, top right.
    int legend_x = plot.right();
    // Laid out from the right edge leftwards, so the entry listed first ends up rightmost.
    for (const auto& [text, colour] :
         {std::pair{QStringLiteral("Выписано"), kDischarged}, std::pair{QStringLiteral("Поступило"), kAdmitted}}) {
        legend_x -= metrics.horizontalAdvance(text);
        painter.drawText(QPoint(legend_x, line + 8 + metrics.ascent()), text);
        legend_x -= line + 4;
        painter.fillRect(QRect(legend_x, line + 8 + 2, line - 4, line - 4), colour);
        legend_x -= 16;
    }

    // The value axis with its grid.
    for (qint64 v = 0; v <= axis_top; v += step) {
        const int y = plot.bottom() - int(double(v) / double(axis_top) * plot.height());
        painter.setPen(QColor(0xdd, 0xdd, 0xdd));
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(palette().color(QPalette::WindowText));
        const QString label = QString::number(v);
        painter.drawText(QRect(0, y - line / 2, left - 6, line), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.save();
    painter.translate(4, plot.center().y());
    // After the turn the x axis runs up the screen, so the text box takes the plot's height as its
    // width.
    painter.rotate(-90);
    painter.drawText(QRect(-plot.height() / 2, 0, plot.height(), line), Qt::AlignCenter, y_label);
    painter.restore();
    painter.drawText(QRect(plot.left(), height() - line - 4, plot.width(), line), Qt::AlignHCenter, x_label);

    // With no months the empty axes stay, and the division by months_.size() below is not reached.
    if (months_.empty())
        return;
    // Two bars a month; the labels thin out when they would not fit.
    const double slot = double(plot.width()) / double(months_.size());
    const int bar = std::max(1, int(slot * 0.36));
    const int label_width = metrics.horizontalAdvance(QStringLiteral("мар 26")) + 6;
    // With labels 50 pixels wide and slots of 20, 50 / 20 rounds up to 3 and every third month is
    // labelled.
    const int every = std::max(1, int(std::ceil(label_width / slot)));
    for (std::size_t i = 0; i < months_.size(); ++i) {
        const MonthFigures& m = months_[i];
        const int x = plot.left() + int(slot * double(i) + slot / 2);
        auto draw_bar = [&](int at, qint64 value, const QColor& colour) {
            // Same scale as the grid lines, so a bar's top meets the line of its value.
            const int h = int(double(value) / double(axis_top) * plot.height());
            painter.fillRect(QRect(at, plot.bottom() - h, bar, h), colour);
            const QString figure = QString::number(value);
            if (value > 0 && metrics.horizontalAdvance(figure) <= bar)
                painter.drawText(QRect(at, plot.bottom() - h - line, bar, line), Qt::AlignHCenter | Qt::AlignBottom,
                                 figure);
        };
        // x is the middle of the slot; the two bars leave two pixels free around it.
        draw_bar(x - bar - 1, m.admitted, kAdmitted);
        draw_bar(x + 1, m.discharged, kDischarged);
        if (i % std::size_t(every) != 0)
            continue;
        QString label = short_month(m.month);
        if (i == 0 || m.month == 1)
            label += QLatin1Char(' ') + QString::number(m.year % 100).rightJustified(2, QLatin1Char('0'));
        painter.drawText(QRect(x - label_width / 2, plot.bottom() + 4, label_width, line), Qt::AlignHCenter, label);
    }
}

} // namespace kovir
