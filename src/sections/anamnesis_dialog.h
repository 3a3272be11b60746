#pragma once

#include "sections/anamnesis_recipes.h"
#include "store/store_layout.h"
#include "widgets/kept_list_widget.h"
#include "widgets/modal_dialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace kovir {

class CompositionBox;
struct AnamnesisRunState;
struct AppContext;

// anamnes: the history of the illness, the life history, the allergy and the epidemiological
// history composed from picks in its own text, which "Ввести" appends to the document.
// The controls and the picks start afresh at each opening; the list counts and the
// self-treatment's picks last the run in state.
class AnamnesisDialog : public ModalDialog {
    Q_OBJECT
public:
    AnamnesisDialog(AppContext& context, const QStringList& complaints, AnamnesisRunState& state,
                    QWidget* parent = nullptr);

private:
    QWidget* build_illness_tab();
    QWidget* build_life_tab();
    QWidget* build_allergy_tab();
    QWidget* build_epidemiology_tab();
    QRadioButton* make_option(QWidget* parent, QButtonGroup* group, const char* object_name, const QString& caption);
    KeptListWidget* make_kept_list(QWidget* parent, const layout::ListLayout& list, qint16& count,
                                   const KeptListWidget::Names& names);
    QComboBox* make_editable_combo(QWidget* parent, const char* object_name, const QStringList& items,
                                   const QString& text);

    void pick_complaint(const QString& item);
    void write_onset();
    void open_self_treatment();
    void pick_life_history(LifeHistoryList list, const QString& item);
    void pick_allergen(const QString& item);
    void write_epidemiology();
    void enter();
    void show_help();
    void set_operations_enabled(bool enabled);
    void set_allergens_enabled(bool enabled);
    AdmissionRoute admission_route() const;

    AppContext& context_;
    AnamnesisRunState& state_;
    AnamnesisPicks picks_;

    CompositionBox* composed_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QButtonGroup* admission_routes_ = nullptr; // Option3 .. Option6
    QButtonGroup* allergy_history_ = nullptr; // Option1, Option2

    // "Ан. заболевания"
    QLineEdit* illness_duration_ = nullptr;
    QComboBox* duration_unit_ = nullptr;
    QComboBox* onset_ = nullptr;
    QLineEdit* exacerbation_ = nullptr;
    QComboBox* exacerbation_unit_ = nullptr;
    QListWidget* complaints_ = nullptr;
    QRadioButton* by_himself_ = nullptr;
    QRadioButton* by_ambulance_ = nullptr;
    QRadioButton* planned_ = nullptr;
    QRadioButton* from_clinic_ = nullptr;

    // "Ан. жизни"
    QCheckBox* operations_denied_ = nullptr;
    KeptListWidget* operations_ = nullptr; // Combo4, Command4, Command3
    QComboBox* operation_day_ = nullptr;
    QComboBox* operation_month_ = nullptr;
    QComboBox* operation_year_ = nullptr;

    // "Аллергоанамнез"
    QRadioButton* not_burdened_ = nullptr;
    QRadioButton* reacts_to_ = nullptr;
    KeptListWidget* allergens_ = nullptr; // Combo3, Command11, Command12

    // "Эпиданамнез"
    QLineEdit* human_source_ = nullptr;
    KeptListWidget* animal_sources_ = nullptr; // Combo11, Command16, Command15
    QLineEdit* contacts_ = nullptr;
};

} // namespace kovir
