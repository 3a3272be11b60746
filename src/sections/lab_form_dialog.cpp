#include "sections/lab_form_dialog.h"

#include "app/document.h"
#include "sections/laboratory_forms.h"
#include "sections/laboratory_recipes.h"
#include "widgets/date_picker.h"
#include "widgets/one_line.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kovir {

namespace {

// Four boxes a row keeps the longest sheet (22 boxes) well inside a 1366x768 screen.
constexpr int columns = 4;

QLabel* group_heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

LabFormDialog::LabFormDialog(const LabForm& form, Document& document, QWidget* parent)
    : ModalDialog(QLatin1String(form.name), form.caption, parent), form_(form), document_(document)
{
    date_ = new DatePicker(this);
    auto* date_row = new QHBoxLayout;
    date_row->addWidget(new QLabel(QStringLiteral("Дата"), this));
    date_row->addWidget(date_);
    date_row->addStretch();

    // Label over box, row by row in the sheet's order; a group ("Эпителий", "Цилиндры") starts
    // on a row of its own under its heading, and the boxes after it start a new row again.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    int row = 0;
    int column = 0;
    QString group;
    auto next_row = [&] {
        if (column != 0) {
            ++row;
            column = 0;
        }
    };
    for (const LabField& field : form.fields) {
        if (field.group != group) {
            next_row();
            group = field.group;
            if (!group.isEmpty())
                grid->addWidget(group_heading(group, this), row++, 0, 1, columns, Qt::AlignBottom);
        }
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(field.box));
        box->setMinimumWidth(120);
        keep_on_one_line(box);
        auto* label = new QLabel(field.label, this);
        label->setBuddy(box);
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(label);
        cell->addWidget(box);
        grid->addLayout(cell, row, column);
        result_boxes_ << box;
        if (++column == columns)
            next_row();
    }

    QPushButton* enter_button = make_button("Command1", QStringLiteral("Ввести"));
    QPushButton* close_button = make_button("Command2", QStringLiteral("Закрыть"));
    connect(enter_button, &QPushButton::clicked, this, [this] { enter(); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addLayout(date_row);
    layout->addLayout(grid);
    layout->addLayout(button_row({enter_button, close_button}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    guard_unentered_text([this] {
        return std::any_of(result_boxes_.cbegin(), result_boxes_.cend(),
                           [](const QLineEdit* box) { return !box->text().isEmpty(); });
    });
}

void LabFormDialog::enter()
{
    QHash<QString, QString> values;
    for (const QLineEdit* box : result_boxes_)
        values.insert(box->objectName(), box->text());
    document_.append_to_document(lab_form_text(form_, LabDate{date_->day(), date_->month(), date_->year()}, values));
    accept();
}

} // namespace kovir
