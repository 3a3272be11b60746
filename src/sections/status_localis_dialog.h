#pragma once

#include "widgets/modal_dialog.h"

class QComboBox;

class QTabWidget;

namespace kovir {

class CompositionBox;

class Document;
struct CurrentCase;

// sl: the dermatological status and, when the genitals are described, the urological one;
// "Ввести" appends the section "Локальный статус" to the document. Picking "папул" opens the
// papules dialog.
class StatusLocalisDialog : public ModalDialog {
    Q_OBJECT
public:
    StatusLocalisDialog(Document& document, CurrentCase& current, QWidget* parent = nullptr);

private:
    QWidget* make_dermatological_tab();
    QWidget* make_urological_tab();
    QComboBox* make_combo(QWidget* parent, const char* object_name);
    void open_papules();
    void enter();

    Document& document_;
    CurrentCase& current_;
    // The character-of-rash flag: set by the first pick in List3 of this opening.
    bool rash_character_started_ = false;

    QTabWidget* tabs_ = nullptr; // SSTab1
    // Dermatological status.
    QComboBox* extent_ = nullptr; // Combo1
    QComboBox* symmetry_ = nullptr; // Combo3
    QComboBox* course_ = nullptr; // Combo2
    CompositionBox* localisation_ = nullptr; // Text1, from List1
    CompositionBox* elements_ = nullptr; // Text2, from List2
    CompositionBox* rash_character_ = nullptr; // Text3, from List3
    QComboBox* borders_ = nullptr; // Combo6
    QComboBox* dynamics_ = nullptr; // Combo7
    // Urological status.
    QComboBox* genitals_ = nullptr; // Combo4
    QComboBox* urethral_lips_ = nullptr; // Combo5
    QComboBox* urethral_discharge_ = nullptr; // Combo8
    QComboBox* vulva_mucosa_ = nullptr; // Combo9
    QComboBox* cervical_discharge_ = nullptr; // Combo10
    QComboBox* cervical_os_ = nullptr; // Combo11
    QComboBox* uterine_adnexa_ = nullptr; // Combo12
    CompositionBox* cervix_ = nullptr; // Text4, from List4
    CompositionBox* scrotum_ = nullptr; // Text5, from List5
    CompositionBox* prostate_ = nullptr; // Text6, from List6
};

} // namespace kovir
