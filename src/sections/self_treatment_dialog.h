#pragma once

#include "widgets/kept_list_editor.h"
#include "widgets/modal_dialog.h"

class QCheckBox;
class QRadioButton;

namespace kovir {

class CompositionBox;
class SettingsStore;
class SimpleCombo;
struct AnamnesisRunState;

// lech: what the patient took before admission and with what effect. Writes one sentence into
// the anamnesis being composed, never into the document. The drug count and the picks of the
// whole run live in state.
class SelfTreatmentDialog : public ModalDialog {
    Q_OBJECT
public:
    SelfTreatmentDialog(SettingsStore& store, AnamnesisRunState& state, CompositionBox& anamnesis,
                        QWidget* parent = nullptr);

private:
    void pick_drug(const QString& drug);
    void enter();

    AnamnesisRunState& state_;
    CompositionBox& anamnesis_;
    KeptListEditor drugs_;

    SimpleCombo* drug_list_ = nullptr;
    CompositionBox* drugs_taken_ = nullptr;
    QRadioButton* with_effect_ = nullptr;
    QRadioButton* without_effect_ = nullptr;
    QCheckBox* not_treated_ = nullptr;
};

} // namespace kovir
