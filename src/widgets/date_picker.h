#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;

namespace kovir {

// "01".."31" style: every number from first to last with two digits.
QStringList two_digit_items(int first, int last);

// An editable drop-down of two-digit numbers that never completes inline: its text is what the
// doctor typed or picked ("1" stays "1", never "10"). Starts with empty text.
QComboBox* make_two_digit_combo(QWidget* parent, const char* object_name, int first, int last);

// A date typed or picked in three editable two-digit combos: day "01".."31", month "01".."12",
// year "00".."99", all empty at opening. The texts are read as shown.
class DatePicker : public QWidget {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr, const char* day_name = "Combo3", const char* month_name = "Combo2",
                        const char* year_name = "Combo1");

    QString day() const;
    QString month() const;
    QString year() const;

    QComboBox* day_combo() const { return day_; }
    QComboBox* month_combo() const { return month_; }
    QComboBox* year_combo() const { return year_; }

private:
    QComboBox* day_;
    QComboBox* month_;
    QComboBox* year_;
};

} // namespace kovir
