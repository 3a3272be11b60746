#include "records/time_dialog.h"

#include "app/current_case.h"
#include "app/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace kovir {

namespace {

QComboBox* make_two_digit_combo(QWidget* parent, const char* name, int last)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    for (int n = 0; n <= last; ++n)
        combo->addItem(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    combo->setCurrentIndex(0);
    combo->setMinimumContentsLength(3);
    return combo;
}

} // namespace

TimeDialog::TimeDialog(CurrentCase& current, QWidget* parent)
    : QDialog(parent), current_(current)
{
    setObjectName(QStringLiteral("taym"));
    setWindowTitle(QStringLiteral("Время осмотра"));
    setModal(true);

    combo1_ = make_two_digit_combo(this, "Combo1", 23);
    combo2_ = make_two_digit_combo(this, "Combo2", 59);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(new QLabel(QStringLiteral("Часы"), this));
    layout->addWidget(combo1_);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Минуты"), this));
    layout->addWidget(combo2_);
    adjustSize();
}

void TimeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    center_on_screen(this);
}

void TimeDialog::done(int result)
{
    if (!closed_) {
        closed_ = true;
        current_.exam_time = combo1_->currentText() + QLatin1Char('.') + combo2_->currentText();
    }
    QDialog::done(result);
}

} // namespace kovir
