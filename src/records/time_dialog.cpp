/*
 * Lets the user choose the hour and minute of the examination and stores them in the current case.
 * The case is held by reference and written in on_closed, so it must outlive the dialog.
 */
#include "records/time_dialog.h"

#include "app/current_case.h"
#include "widgets/date_picker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kovir {

TimeDialog::TimeDialog(CurrentCase& current, QWidget* parent)
    : ModalDialog(QStringLiteral("taym"), QStringLiteral("Время осмотра"), parent), current_(current)
{
    hour_ = make_two_digit_combo(this, "Combo1", 0, 23);
    minute_ = make_two_digit_combo(this, "Combo2", 0, 59);
    // The boxes start at their first items and not at the stored exam_time, so an earlier time is
    // not shown.
    hour_->setCurrentIndex(0);
    minute_->setCurrentIndex(0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(new QLabel(QStringLiteral("Часы"), this));
    layout->addWidget(hour_);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Минуты"), this));
    layout->addWidget(minute_);
    // No buttons: Enter in either box closes it, as Esc does, with the time shown.
    for (QComboBox* combo : {hour_, minute_})
        connect(combo->lineEdit(), &QLineEdit::returnPressed, this, &QDialog::accept);
    adjustSize();
}

void TimeDialog::on_closed()
{
    // Stored as text joined by a point: boxes showing 10 and 45 give "10.45".
    current_.exam_time = hour_->currentText() + QLatin1Char('.') + minute_->currentText();
}

} // namespace kovir
