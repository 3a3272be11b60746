/*
 * Composes one sentence about treatment before admission and appends it to the anamnesis box. A
 * drug gets into the composed text by a double-click on a list entry or by Enter in the drug box;
 * both paths go through pick_drug, which formats the piece with the run's pick counter. "Ввести"
 * runs enter, which hands the check box, the composed drugs and the chosen effect to
 * self_treatment_text. The run state and the anamnesis box are held by reference, so both must
 * outlive the dialog.
 */
#include "sections/self_treatment_dialog.h"

#include "sections/anamnesis_run_state.h"
#include "sections/self_treatment_recipes.h"
#include "store/store_layout.h"
#include "widgets/composition_box.h"
#include "widgets/kept_list_widget.h"
#include "widgets/simple_combo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovir {

SelfTreatmentDialog::SelfTreatmentDialog(SettingsStore& store, AnamnesisRunState& state, CompositionBox& anamnesis,
                                         QWidget* parent)
    : ModalDialog(QStringLiteral("lech"), QStringLiteral("Самостоятельное лечение"), parent), state_(state),
      anamnesis_(anamnesis)
{
    drugs_ = new KeptListWidget(store, layout::kDrugs, state.drug_count, KeptListWidget::Shape::OpenList,
                                {"", "Combo1", "Command1", "Command2"}, QStringLiteral("Добавить"), this);
    drugs_->open_list()->setMinimumSize(220, 200);
    drugs_taken_ = new CompositionBox("Text2", this);
    drugs_taken_->setMinimumSize(260, 200);
    with_effect_ = new QRadioButton(QStringLiteral("С эффектом"), this);
    with_effect_->setObjectName(QStringLiteral("Option1"));
    without_effect_ = new QRadioButton(QStringLiteral("Без эффекта"), this);
    without_effect_->setObjectName(QStringLiteral("Option2"));
    // The group makes the two effects exclude each other. Neither is checked at the start, so the
    // effect can stay unstated.
    auto* effect = new QButtonGroup(this);
    effect->addButton(with_effect_);
    effect->addButton(without_effect_);
    not_treated_ = new QCheckBox(QStringLiteral("Сам не лечился"), this);
    not_treated_->setObjectName(QStringLiteral("Check1"));
    QPushButton* enter_button = make_button("Command3", QStringLiteral("Ввести"));
    // QDialog presses the default button on Enter, which is why keyPressEvent has to catch Enter
    // from the drug box before the base class sees it.
    enter_button->setDefault(true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addWidget(drugs_, 0, 0, 2, 1);
    grid->addWidget(drugs_taken_, 0, 1);
    auto* choices = new QHBoxLayout;
    choices->addWidget(with_effect_);
    choices->addWidget(without_effect_);
    choices->addSpacing(12);
    choices->addWidget(not_treated_);
    choices->addStretch(1);
    grid->addLayout(choices, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addSpacing(6);
    layout->addLayout(button_row({enter_button}));

    connect(drugs_->open_list(), &SimpleCombo::entry_double_clicked, this, &SelfTreatmentDialog::pick_drug);
    connect(enter_button, &QPushButton::clicked, this, &SelfTreatmentDialog::enter);
    // The test runs when the guard asks, not now. Only composed drugs count as unentered text; a
    // checked effect or "Сам не лечился" does not.
    guard_unentered_text([this] { return !drugs_taken_->text().isEmpty(); });
    adjustSize();
}

// Enter in the drug box takes the drug it shows, as a double-click on an entry does; an empty
// box takes nothing, and never presses "Ввести" on a sentence with no drug in it.
void SelfTreatmentDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Focus sits on a widget inside the combo while the user types, so the test is for a
    // descendant of the list, not for the list itself.
    if (enter && drugs_->open_list()->isAncestorOf(focusWidget())) {
        if (const QString drug = drugs_->edit()->text(); !drug.isEmpty())
            pick_drug(drug);
        event->accept();
        return;
    }
    ModalDialog::keyPressEvent(event);
}

void SelfTreatmentDialog::pick_drug(const QString& drug)
{
    // drug_pick_text counts the pick as it formats it, so call it exactly once per drug. The
    // counter belongs to the run: after a pick in an earlier opening, the first drug here already
    // gets the two leading spaces.
    drugs_taken_->append_text(drug_pick_text(state_.drug_picks, drug));
}

void SelfTreatmentDialog::enter()
{
    TreatmentEffect effect = TreatmentEffect::Unstated;
    if (with_effect_->isChecked())
        effect = TreatmentEffect::Some;
    else if (without_effect_->isChecked())
        effect = TreatmentEffect::None;
    // The sentence reaches the anamnesis only here. Leaving the dialog without "Ввести" adds
    // nothing to it, though the picks already made stay counted in state_.
    anamnesis_.append_text(self_treatment_text(not_treated_->isChecked(), drugs_taken_->text(), effect));
    accept();
}

} // namespace kovir
