/*
 * Turns line breaks into spaces in a line edit or an editable combo box by means of a validator
 * that rewrites its input and then accepts it.
 */
#include "widgets/one_line.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace kovir {

namespace {

bool is_line_break(QChar ch)
{
    return ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\v') || ch == QLatin1Char('\f');
}

class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        // Text without a break returns untouched, cursor included; the loop below would only
        // rebuild it.
        if (std::none_of(input.cbegin(), input.cend(), is_line_break))
            return Acceptable;
        QString line;
        line.reserve(input.size());
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar ch = input.at(i);
            if (!is_line_break(ch)) {
                line += ch;
                continue;
            }
            // CR LF is one line break, so one space.
            if (ch == QLatin1Char('\r') && i + 1 < input.size() && input.at(i + 1) == QLatin1Char('\n')) {
                // The pair shrinks by one character, so a cursor past the LF moves back one:
                // "a\r\nb" with pos 4 becomes "a b" with pos 3.
                if (i + 1 < pos)
                    --cursor;
                ++i;
            }
            line += QLatin1Char(' ');
        }
        input = line;
        pos = cursor;
        return Acceptable;
    }
};

} // namespace

void keep_on_one_line(QLineEdit* box)
{
    box->setValidator(new OneLineValidator(box));
}

void keep_on_one_line(QComboBox* box)
{
    // The box must be editable already, because a combo without an edit field drops the validator.
    box->setValidator(new OneLineValidator(box));
}

} // namespace kovir
