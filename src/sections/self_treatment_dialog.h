#pragma once

#include "widgets/modal_dialog.h"

class QCheckBox;
class QRadioButton;

namespace kovir {

class CompositionBox;
class KeptListWidget;
class SettingsStore;
struct AnamnesisRunState;

// lech: what the patient took before admission and with what effect. Writes one sentence into
// the anamnesis being composed, never into the document. The drug count and the picks of the
// whole run live in state.
class SelfTreatmentDialog : public ModalDialog {
    Q_OBJECT
public:
    SelfTreatmentDialog(SettingsStore& store, AnamnesisRunState& state, CompositionBox& anamnesis,
                        QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick_drug(const QString& drug);
    void enter();

    AnamnesisRunState& state_;
    CompositionBox& anamnesis_;

    KeptListWidget* drugs_ = nullptr; // Combo1, "Добавить", "Удалить"
    CompositionBox* drugs_taken_ = nullptr;
    QRadioButton* with_effect_ = nullptr;
    QRadioButton* without_effect_ = nullptr;
    QCheckBox* not_treated_ = nullptr;
};

} // namespace kovir
