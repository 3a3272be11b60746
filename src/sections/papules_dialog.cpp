/*
 * Gathers a papule description in three columns of picks and stores it in the shared case record.
 * Each column pairs a pick list with a text box, and enter() joins the three texts through
 * papule_description() before closing the dialog.
 */
#include "sections/papules_dialog.h"

#include "app/current_case.h"
#include "sections/status_localis_recipes.h"
#include "widgets/composition_box.h"
#include "widgets/pick_list_column.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovir {

PapulesDialog::PapulesDialog(CurrentCase& current, QWidget* parent)
    : ModalDialog(QStringLiteral("status1"), QStringLiteral("Папулы"), parent), current_(current)
{
    auto* columns = new QHBoxLayout;
    CompositionBox* boxes[3] = {};
    int n = 0;
    for (const PickList& list : papule_lists()) {
        PickListColumn column = make_pick_list_column(this, list);
        columns->addLayout(column.layout, 1);
        // The array has three places, filled in list order, so papule_lists() must hold exactly
        // three lists: form, surface, background. Swapping two would swap their texts in the
        // sentence.
        boxes[n++] = column.box;
        wire_picks(column, list, nullptr);
    }
    form_ = boxes[0];
    surface_ = boxes[1];
    background_ = boxes[2];

    QPushButton* enter_button = make_button("Command2", QStringLiteral("Ввести"));
    QPushButton* close_button = make_button("Command1", QStringLiteral("Закрыть"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(button_row({enter_button, close_button}));
    connect(enter_button, &QPushButton::clicked, this, &PapulesDialog::enter);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    // One filled column is enough to count as unentered text.
    guard_unentered_text(
        [this] { return !form_->text().isEmpty() || !surface_->text().isEmpty() || !background_->text().isEmpty(); });
    resize(sizeHint().expandedTo(QSize(640, 360)));
}

void PapulesDialog::enter()
{
    // Replaces any earlier description rather than adding to it.
    current_.papule_text = papule_description(form_->text(), surface_->text(), background_->text());
    accept();
}

} // namespace kovir
