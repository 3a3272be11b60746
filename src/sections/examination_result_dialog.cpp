#include "sections/examination_result_dialog.h"

#include "app/document.h"
#include "sections/laboratory_recipes.h"
#include "widgets/composition_box.h"
#include "widgets/date_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovir {

ExaminationResultDialog::ExaminationResultDialog(const QString& examination, Document& document, QWidget* parent)
    : ModalDialog(QStringLiteral("obs"), examination, parent), examination_(examination), document_(document)
{
    date_ = new DatePicker(this);
    auto* date_row = new QHBoxLayout;
    date_row->addWidget(new QLabel(QStringLiteral("дата"), this));
    date_row->addWidget(date_);
    date_row->addStretch();

    result_ = new CompositionBox("Text1", this);
    result_->setMinimumSize(420, 140);

    QPushButton* enter_button = make_button("Command1", QStringLiteral("Ввести"));
    QPushButton* close_button = make_button("Command2", QStringLiteral("Закрыть"));
    connect(enter_button, &QPushButton::clicked, this, [this] { enter(); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addLayout(date_row);
    layout->addWidget(result_);
    layout->addLayout(button_row({enter_button, close_button}));
    guard_unentered_text([this] { return !result_->text().isEmpty(); });
}

void ExaminationResultDialog::enter()
{
    document_.append_to_document(
        examination_result_text(examination_, LabDate{date_->day(), date_->month(), date_->year()}, result_->text()));
    accept();
}

} // namespace kovir
