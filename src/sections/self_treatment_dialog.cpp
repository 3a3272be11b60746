#include "sections/self_treatment_dialog.h"

#include "sections/anamnesis_run_state.h"
#include "sections/self_treatment_recipes.h"
#include "store/store_layout.h"
#include "widgets/composition_box.h"
#include "widgets/simple_combo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovir {

SelfTreatmentDialog::SelfTreatmentDialog(SettingsStore& store, AnamnesisRunState& state, CompositionBox& anamnesis,
                                         QWidget* parent)
    : ModalDialog(QStringLiteral("lech"), QStringLiteral("Самостоятельное лечение"), parent),
      state_(state), anamnesis_(anamnesis), drugs_(store, layout::kDrugs, state.drug_count, this)
{
    drug_list_ = new SimpleCombo(QStringLiteral("Combo1"), this);
    drug_list_->setMinimumSize(220, 200);
    drugs_taken_ = new CompositionBox("Text2", this);
    drugs_taken_->setMinimumSize(260, 200);

    QPushButton* add = make_button("Command1", QStringLiteral("Добавить"));
    QPushButton* remove = make_button("Command2", QStringLiteral("Удалить"));
    with_effect_ = new QRadioButton(QStringLiteral("С эффектом"), this);
    with_effect_->setObjectName(QStringLiteral("Option1"));
    without_effect_ = new QRadioButton(QStringLiteral("Без эффекта"), this);
    without_effect_->setObjectName(QStringLiteral("Option2"));
    auto* effect = new QButtonGroup(this);
    effect->addButton(with_effect_);
    effect->addButton(without_effect_);
    not_treated_ = new QCheckBox(QStringLiteral("Сам не лечился"), this);
    not_treated_->setObjectName(QStringLiteral("Check1"));
    QPushButton* enter_button = make_button("Command3", QStringLiteral("Ввести"));
    enter_button->setDefault(true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addWidget(drug_list_, 0, 0);
    grid->addWidget(drugs_taken_, 0, 1);
    auto* list_buttons = new QHBoxLayout;
    list_buttons->setSpacing(6);
    list_buttons->addWidget(add);
    list_buttons->addWidget(remove);
    list_buttons->addStretch(1);
    grid->addLayout(list_buttons, 1, 0);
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

    drugs_.attach(drug_list_, add, remove);
    connect(drug_list_, &SimpleCombo::entry_double_clicked, this, &SelfTreatmentDialog::pick_drug);
    connect(enter_button, &QPushButton::clicked, this, &SelfTreatmentDialog::enter);
    adjustSize();
}

void SelfTreatmentDialog::pick_drug(const QString& drug)
{
    drugs_taken_->append_text(drug_pick_text(state_.drug_picks, drug));
}

void SelfTreatmentDialog::enter()
{
    TreatmentEffect effect = TreatmentEffect::Unstated;
    if (with_effect_->isChecked())
        effect = TreatmentEffect::Some;
    else if (without_effect_->isChecked())
        effect = TreatmentEffect::None;
    anamnesis_.append_text(self_treatment_text(not_treated_->isChecked(), drugs_taken_->text(), effect));
    accept();
}

} // namespace kovir
