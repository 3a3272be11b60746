/*
 * Builds the bar's three panels and refreshes the date and time from a one-second timer.
 */
#include "app/status_bar.h"

#include "app/dates.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

namespace kovir {

StatusBar::StatusBar(QWidget* parent)
    : QStatusBar(parent), text_(new QLabel(this)), date_(new QLabel(this)), time_(new QLabel(this)),
      timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("sb"));
    setSizeGripEnabled(false);
    text_->setObjectName(QStringLiteral("sbText"));
    date_->setObjectName(QStringLiteral("sbDate"));
    time_->setObjectName(QStringLiteral("sbTime"));
    for (QLabel* panel : {text_, date_, time_}) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
    }
    // The stretch of 1 gives the text panel the spare width, keeping the permanent date and time
    // panels at the right edge.
    addWidget(text_, 1);
    addPermanentWidget(date_);
    addPermanentWidget(time_);
    text_->setText(QStringLiteral("Для справки нажмите F1"));
    // Fills both panels at once; otherwise they would stay blank until the first timeout a second
    // later.
    tick();
    connect(timer_, &QTimer::timeout, this, &StatusBar::tick);
    timer_->start(1000);
}

// Both panels come from one reading of the clock, so they cannot disagree around midnight.
void StatusBar::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    date_->setText(short_date(now.date()));
    time_->setText(now.time().toString(QStringLiteral("HH:mm")));
}

} // namespace kovir
