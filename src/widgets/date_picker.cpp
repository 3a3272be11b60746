/*
 * Builds a row of three editable combos for day, month and year, and returns their current texts.
 * All three come from make_two_digit_combo, which turns off the completion and insertion an
 * editable combo would otherwise have.
 */
#include "widgets/date_picker.h"

#include "widgets/one_line.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace kovir {

QStringList two_digit_items(int first, int last)
{
    QStringList items;
    // Pads with a zero to two places: 7 becomes "07", 12 stays "12".
    for (int n = first; n <= last; ++n)
        items << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return items;
}

QComboBox* make_two_digit_combo(QWidget* parent, const char* object_name, int first, int last)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(object_name));
    combo->setEditable(true);
    // Inline completion would turn a typed "1" into "10" and so write another date.
    combo->setCompleter(nullptr);
    // Typing never adds an item: the list stays the fixed numbers.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(two_digit_items(first, last));
    // Adding items to an empty combo makes the first one current; -1 undoes that, so the text
    // starts empty.
    combo->setCurrentIndex(-1);
    combo->setMinimumContentsLength(3);
    keep_on_one_line(combo);
    return combo;
}

DatePicker::DatePicker(QWidget* parent, const char* day_name, const char* month_name, const char* year_name)
    : QWidget(parent), day_(make_two_digit_combo(this, day_name, 1, 31)),
      month_(make_two_digit_combo(this, month_name, 1, 12)), year_(make_two_digit_combo(this, year_name, 0, 99))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(day_);
    row->addWidget(month_);
    row->addWidget(year_);
    row->addStretch(1);
}

QString DatePicker::day() const
{
    // The text is returned without a check against the month, so "31" can stand beside "02".
    return day_->currentText();
}

QString DatePicker::month() const
{
    return month_->currentText();
}

QString DatePicker::year() const
{
    return year_->currentText();
}

} // namespace kovir
