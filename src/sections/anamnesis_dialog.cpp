/*
 * Builds the anamnesis dialog, whose four tabs all feed one text box below them. Picks from lists
 * and the tabs' own buttons turn field values into phrases through the vocabulary functions and
 * append them to that box; nothing reaches the document until the text is entered as a whole. Two
 * answers, operations denied and allergy history not burdened, bypass the box and are read
 * straight from their buttons at that moment. The kept lists work on counts in the run state,
 * which outlives the dialog, and picks_ is shared by the phrases for complaints, life history and
 * allergens.
 */
#include "sections/anamnesis_dialog.h"

#include "app/app_context.h"
#include "app/current_case.h"
#include "app/document.h"
#include "help/help_window.h"
#include "sections/anamnesis_run_state.h"
#include "sections/anamnesis_vocabulary.h"
#include "sections/self_treatment_dialog.h"
#include "sections/self_treatment_recipes.h"
#include "store/store_layout.h"
#include "widgets/composition_box.h"
#include "widgets/date_picker.h"
#include "widgets/list_pick.h"
#include "widgets/one_line.h"
#include "widgets/simple_combo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kovir {

namespace {

// The object name is read as Latin-1, so it must stay plain ASCII; the visible caption is a
// separate Unicode string.
QLabel* make_label(QWidget* parent, const char* object_name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(object_name));
    return label;
}

// A line edit whose text is kept on one line, since its text is put into the middle of a composed
// phrase.
QLineEdit* make_line(QWidget* parent, const char* object_name)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(QLatin1String(object_name));
    keep_on_one_line(line);
    return line;
}

// The frame is made before its contents, which take it as their parent.
QGroupBox* make_frame(QWidget* parent, const char* object_name, const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(object_name));
    return frame;
}

} // namespace

// Builds the tabs first, then the shared text box and the buttons, and connects them last.
// complaints is copied into the list once, so later changes to it do not show in an open dialog.
AnamnesisDialog::AnamnesisDialog(AppContext& context, const QStringList& complaints, AnamnesisRunState& state,
                                 QWidget* parent)
    : ModalDialog(QStringLiteral("anamnes"), QStringLiteral("Анамнез"), parent), context_(context), state_(state)
{
    // The admission route and the allergy history are two questions: a pick in one never undoes the other.
    admission_routes_ = new QButtonGroup(this);
    allergy_history_ = new QButtonGroup(this);

    // Both button groups must exist by now, because make_option adds its button to a group while
    // the tabs are being built.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    // The build methods return pages without a parent; addTab takes ownership of them.
    tabs_->addTab(build_illness_tab(), QStringLiteral("Ан. заболевания"));
    tabs_->addTab(build_life_tab(), QStringLiteral("Ан. жизни"));
    tabs_->addTab(build_allergy_tab(), QStringLiteral("Аллергоанамнез"));
    tabs_->addTab(build_epidemiology_tab(), QStringLiteral("Эпиданамнез"));
    // Counted from 0, so the dialog opens on the epidemiology tab. The number must follow if tabs
    // are added or moved.
    tabs_->setCurrentIndex(3);

    // Made after the tabs although their handlers write to it: those handlers run only on user
    // actions, which cannot come before the constructor ends.
    composed_ = new CompositionBox("Text1", this);
    composed_->setMinimumHeight(130);
    QPushButton* enter_button = make_button("Command1", QStringLiteral("Ввести"));
    QPushButton* clear = make_button("Command2", QStringLiteral("Очистить"));
    QPushButton* help = make_button("Command6", QStringLiteral("Справка"));
    QPushButton* close_button = make_button("Command13", QStringLiteral("Закрыть"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(composed_, 1);
    layout->addLayout(button_row({enter_button, clear, help, close_button}));

    // The list widget is created by build_illness_tab, so it can be filled only after the tabs are
    // built.
    complaints_->addItems(complaints);

    connect(enter_button, &QPushButton::clicked, this, &AnamnesisDialog::enter);
    // Empties the composed text alone; the fields and choices on the tabs stay as they are.
    connect(clear, &QPushButton::clicked, composed_, &CompositionBox::clear_text);
    connect(help, &QPushButton::clicked, this, &AnamnesisDialog::show_help);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    // The check reads the box each time it is called. Values typed on a tab but not yet written
    // into the box do not count as unentered text.
    guard_unentered_text([this] { return !composed_->text().isEmpty(); });
    adjustSize();
}

// The group, not the parent widget, decides which options exclude each other, so the caller must
// pass the group of the question the option answers.
QRadioButton* AnamnesisDialog::make_option(QWidget* parent, QButtonGroup* group, const char* object_name,
                                           const QString& caption)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QLatin1String(object_name));
    group->addButton(option);
    return option;
}

// count is a reference into the run state and not a copy, so the widget works on the number that
// lasts from one opening of the dialog to the next. The caller must pass a field that outlives the
// widget.
KeptListWidget* AnamnesisDialog::make_kept_list(QWidget* parent, const layout::ListLayout& list, qint16& count,
                                                const KeptListWidget::Names& names)
{
    auto* kept = new KeptListWidget(context_.store, list, count, KeptListWidget::Shape::OpenList, names,
                                    QStringLiteral("Ввести"), parent);
    kept->open_list()->setMinimumSize(200, 150);
    return kept;
}

// items are only suggestions: text is the starting value and need not be among them, and an empty
// text leaves the field blank.
QComboBox* AnamnesisDialog::make_editable_combo(QWidget* parent, const char* object_name, const QStringList& items,
                                                const QString& text)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(object_name));
    combo->setEditable(true);
    // The text is what the doctor typed or picked, never a completion of it.
    combo->setCompleter(nullptr);
    // Without this, pressing Enter would add the typed text to the drop-down list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Adding items to an empty combo box selects the first one, so the selection is dropped before
    // the starting text is set.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    combo->setMinimumContentsLength(8);
    keep_on_one_line(combo);
    return combo;
}

// Lays out three columns: the course of the illness with the admission route, the complaints, and
// the buttons. A chosen complaint is written at once, while onset, exacerbation and route wait for
// the button.
QWidget* AnamnesisDialog::build_illness_tab()
{
    auto* tab = new QWidget;
    illness_duration_ = make_line(tab, "Text2");
    illness_duration_->setFixedWidth(60);
    duration_unit_ = make_editable_combo(tab, "Combo5", illness_duration_units(), QString());
    // The onset starts with a default wording; both unit fields start blank.
    onset_ = make_editable_combo(tab, "Combo6", illness_onsets(), default_illness_onset());
    exacerbation_ = make_line(tab, "Text7");
    exacerbation_->setFixedWidth(60);
    exacerbation_unit_ = make_editable_combo(tab, "Combo7", exacerbation_units(), QString());
    complaints_ = new QListWidget(tab);
    complaints_->setObjectName(QStringLiteral("List1"));
    // Wide enough for most complaints; the longest scroll.
    complaints_->setMinimumSize(380, 150);
    // No route is checked at the start, which admission_route() reports as Unstated. Once one is
    // picked, a click can only move the choice to another.
    by_himself_ = make_option(tab, admission_routes_, "Option3", QStringLiteral("Самотёк"));
    by_ambulance_ = make_option(tab, admission_routes_, "Option4", QStringLiteral("Скорая помощь"));
    planned_ = make_option(tab, admission_routes_, "Option5", QStringLiteral("План"));
    from_clinic_ = make_option(tab, admission_routes_, "Option6", QStringLiteral("Поликлиника"));
    // make_button takes no parent here; the button becomes a child of the tab when its layout is
    // added to the tab's row.
    QPushButton* write = make_button("Command5", QStringLiteral("Ввести"));
    QPushButton* self_treatment = make_button("Command14", QStringLiteral("Самолечение"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(make_label(tab, "Label1", QStringLiteral("Болен(а) в течение")), 0, 0);
    grid->addWidget(illness_duration_, 0, 1);
    grid->addWidget(duration_unit_, 0, 2);
    // A second caption under the duration, kept as the form has it.
    grid->addWidget(make_label(tab, "Label2", QStringLiteral("Начало заболевания")), 1, 1, 1, 2);
    grid->addWidget(make_label(tab, "Label4", QStringLiteral("Начало заболевания")), 2, 0);
    grid->addWidget(onset_, 2, 1, 1, 2);
    grid->addWidget(make_label(tab, "Label3", QStringLiteral("Последнее обострение")), 3, 0);
    grid->addWidget(exacerbation_, 3, 1);
    grid->addWidget(exacerbation_unit_, 3, 2);
    grid->addItem(new QSpacerItem(0, 12), 4, 0);
    auto* routes = new QVBoxLayout;
    for (QRadioButton* route : {by_himself_, by_ambulance_, planned_, from_clinic_})
        routes->addWidget(route);
    // The routes span all three grid columns so that their long captions do not widen the column
    // of field labels.
    grid->addLayout(routes, 5, 0, 1, 3);
    // An empty row takes the spare height, which holds the fields together at the top.
    grid->setRowStretch(6, 1);

    auto* complaints_column = new QVBoxLayout;
    complaints_column->addWidget(make_label(tab, "Label7", QStringLiteral("Жалобы")));
    complaints_column->addWidget(complaints_, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(write);
    buttons->addWidget(self_treatment);
    buttons->addStretch(1);

    auto* row = new QHBoxLayout(tab);
    row->addLayout(grid);
    row->addSpacing(10);
    row->addLayout(complaints_column, 1);
    row->addSpacing(10);
    row->addLayout(buttons);

    on_item_chosen(complaints_, [this](const QString& item) { pick_complaint(item); });
    connect(write, &QPushButton::clicked, this, &AnamnesisDialog::write_onset);
    connect(self_treatment, &QPushButton::clicked, this, &AnamnesisDialog::open_self_treatment);
    return tab;
}

// Builds three kept lists side by side: past diseases, chronic diseases and operations. A double
// click in one of them goes to pick_life_history with a tag for the list it came from; the date
// fields below the operations supply the date.
QWidget* AnamnesisDialog::build_life_tab()
{
    auto* tab = new QWidget;

    QGroupBox* past = make_frame(tab, "Frame1", QStringLiteral("Перенесённые заболевания"));
    // Kept in a local variable, as is the chronic list, because only the connection below needs
    // it. operations_ is a member since set_operations_enabled must reach it later.
    KeptListWidget* past_diseases
        = make_kept_list(past, layout::kPastDiseases, state_.past_disease_count, {"", "Combo1", "Command7", "Command8"});
    auto* past_layout = new QVBoxLayout(past);
    past_layout->addWidget(past_diseases, 1);

    QGroupBox* chronic = make_frame(tab, "Frame2", QStringLiteral("Хр. заболевания"));
    KeptListWidget* chronic_diseases = make_kept_list(chronic, layout::kChronicDiseases, state_.chronic_disease_count,
                                                      {"", "Combo2", "Command10", "Command9"});
    auto* chronic_layout = new QVBoxLayout(chronic);
    chronic_layout->addWidget(chronic_diseases, 1);

    operations_denied_ = new QCheckBox(QStringLiteral("Операции, травмы отрицает"), tab);
    operations_denied_->setObjectName(QStringLiteral("Check1"));
    operations_
        = make_kept_list(tab, layout::kOperations, state_.operation_count, {"", "Combo4", "Command4", "Command3"});
    operation_day_ = make_two_digit_combo(tab, "Combo8", 1, 31);
    // The starting day is set as text after the combo box is filled, as are the month and the
    // year.
    operation_day_->setEditText(default_operation_day());
    operation_month_ = make_editable_combo(tab, "Combo9", operation_months(), default_operation_month());
    operation_month_->setMinimumContentsLength(9);
    // "00" .. "09" and the years appended at opening: one hundred two-digit years.
    operation_year_ = make_two_digit_combo(tab, "Combo10", 0, 99);
    operation_year_->setEditText(default_operation_year());

    auto* date_row = new QHBoxLayout;
    date_row->addWidget(make_label(tab, "Label5", QStringLiteral("Дата")));
    date_row->addWidget(operation_day_);
    date_row->addWidget(operation_month_, 1);
    date_row->addWidget(operation_year_);

    auto* operations = new QVBoxLayout;
    operations->addWidget(operations_denied_);
    operations->addWidget(operations_, 1);
    operations->addLayout(date_row);

    auto* row = new QHBoxLayout(tab);
    row->addWidget(past, 1);
    row->addWidget(chronic, 1);
    row->addLayout(operations, 1);

    // The signal carries only the entry's text, so the lambda adds which list it came from.
    connect(past_diseases->open_list(), &SimpleCombo::entry_double_clicked, this,
            [this](const QString& item) { pick_life_history(LifeHistoryList::PastDiseases, item); });
    connect(chronic_diseases->open_list(), &SimpleCombo::entry_double_clicked, this,
            [this](const QString& item) { pick_life_history(LifeHistoryList::ChronicDiseases, item); });
    connect(operations_->open_list(), &SimpleCombo::entry_double_clicked, this,
            [this](const QString& item) { pick_life_history(LifeHistoryList::Operations, item); });
    // clicked comes from the user's clicks and not from setChecked. The tick means "denied", hence
    // the negation: ticking disables the operation list and its date.
    connect(operations_denied_, &QCheckBox::clicked, this, [this](bool ticked) { set_operations_enabled(!ticked); });
    return tab;
}

// Offers two exclusive answers, and the allergen list can be used only under the second. The tab
// starts with the history not burdened and the list disabled, and the two must be kept in step.
QWidget* AnamnesisDialog::build_allergy_tab()
{
    auto* tab = new QWidget;
    not_burdened_ = make_option(tab, allergy_history_, "Option1", QStringLiteral("Не отягощён"));
    // Being checked from the start, this answer is passed on by enter() unless the user picks the
    // other one.
    not_burdened_->setChecked(true);
    reacts_to_ = make_option(tab, allergy_history_, "Option2", QStringLiteral("Отмечает реакцию на"));
    allergens_
        = make_kept_list(tab, layout::kAllergens, state_.allergen_count, {"", "Combo3", "Command11", "Command12"});
    // Done by hand, because setChecked sends no clicked signal and the connections below are not
    // yet made.
    set_allergens_enabled(false);

    auto* choices = new QVBoxLayout;
    choices->addWidget(not_burdened_);
    choices->addWidget(reacts_to_);
    choices->addStretch(1);

    auto* row = new QHBoxLayout(tab);
    row->addLayout(choices);
    row->addSpacing(10);
    row->addWidget(allergens_, 1);
    row->addStretch(1);

    // Clicks only: an option cleared by picking another one runs nothing.
    connect(not_burdened_, &QRadioButton::clicked, this, [this] { set_allergens_enabled(false); });
    connect(reacts_to_, &QRadioButton::clicked, this, [this] { set_allergens_enabled(true); });
    connect(allergens_->open_list(), &SimpleCombo::entry_double_clicked, this, &AnamnesisDialog::pick_allergen);
    return tab;
}

// Gathers the source of infection and the contacts. Unlike the other kept lists, the animal list
// has no double-click handler here: its edit field is read together with the two lines when the
// button is pressed.
QWidget* AnamnesisDialog::build_epidemiology_tab()
{
    auto* tab = new QWidget;
    QGroupBox* source = make_frame(tab, "Frame3", QStringLiteral("Источник заболевания"));
    human_source_ = make_line(source, "Text3");
    animal_sources_ = make_kept_list(source, layout::kInfectionSources, state_.infection_source_count,
                                     {"", "Combo11", "Command16", "Command15"});

    auto* source_grid = new QGridLayout(source);
    source_grid->addWidget(make_label(source, "Label6", QStringLiteral("Человек")), 0, 0);
    source_grid->addWidget(human_source_, 1, 0);
    source_grid->setRowStretch(2, 1);
    source_grid->addWidget(make_label(source, "Label8", QStringLiteral("Животное")), 0, 1);
    // The list spans rows 1 and 2 while the human source takes row 1 only; the stretch on row 2
    // keeps that line level with the top of the list.
    source_grid->addWidget(animal_sources_, 1, 1, 2, 1);
    source_grid->setColumnStretch(0, 1);
    source_grid->setColumnStretch(1, 1);

    contacts_ = make_line(tab, "Text4");
    QPushButton* write = make_button("Command17", QStringLiteral("Ввести"));
    auto* contacts_row = new QHBoxLayout;
    contacts_row->addWidget(make_label(tab, "Label9", QStringLiteral("Контакты")));
    contacts_row->addWidget(contacts_, 1);
    contacts_row->addWidget(write);

    auto* column = new QVBoxLayout(tab);
    column->addWidget(source, 1);
    column->addLayout(contacts_row);

    connect(write, &QPushButton::clicked, this, &AnamnesisDialog::write_epidemiology);
    return tab;
}

// The duration and its unit are read at the moment of the pick, so they have to be filled in
// before the complaint is chosen.
void AnamnesisDialog::pick_complaint(const QString& item)
{
    composed_->append_text(complaint_pick_text(picks_, illness_duration_->text(), duration_unit_->currentText(), item));
}

// The options share one exclusive group, so at most one is checked and the order of the tests does
// not matter.
AdmissionRoute AnamnesisDialog::admission_route() const
{
    if (by_himself_->isChecked())
        return AdmissionRoute::ByHimself;
    if (by_ambulance_->isChecked())
        return AdmissionRoute::Ambulance;
    if (planned_->isChecked())
        return AdmissionRoute::Planned;
    if (from_clinic_->isChecked())
        return AdmissionRoute::OutpatientClinic;
    return AdmissionRoute::Unstated;
}

// Appends a new phrase at each press and leaves the fields filled. The illness duration is not
// part of it; that goes in with a complaint.
void AnamnesisDialog::write_onset()
{
    composed_->append_text(
        onset_text(onset_->currentText(), exacerbation_->text(), exacerbation_unit_->currentText(), admission_route()));
}

// The lead-in is appended before the second dialog opens, so it stays in the text even if nothing
// is added there. That dialog is given the same text box and run state by reference, and exec()
// returns only once it is closed.
void AnamnesisDialog::open_self_treatment()
{
    composed_->append_text(self_treatment_lead_in());
    SelfTreatmentDialog dialog(context_.store, state_, *composed_, this);
    dialog.exec();
}

// The date is put together for all three lists and handed on with the list's tag. Disabled date
// fields still give their text, so a date is passed even while operations are denied.
void AnamnesisDialog::pick_life_history(LifeHistoryList list, const QString& item)
{
    const QString date
        = operation_date(operation_day_->currentText(), operation_month_->currentText(), operation_year_->currentText());
    composed_->append_text(life_history_text(picks_, list, item, date));
}

// Uses the same picks_ as the complaints and the life history, so these phrases are not
// independent of one another's state.
void AnamnesisDialog::pick_allergen(const QString& item)
{
    composed_->append_text(allergen_text(picks_, item));
}

// Reads all three fields at once, taking the animal source from the kept list's edit field rather
// than from a selected entry.
void AnamnesisDialog::write_epidemiology()
{
    composed_->append_text(epidemiology_text(human_source_->text(), animal_sources_->edit()->text(), contacts_->text()));
}

// The two answers are passed beside the composed text, so they are handed over even when the box
// is empty. Other choices, such as the admission route, count only if they were written into the
// box before. The text is appended to the document before the dialog closes as accepted.
void AnamnesisDialog::enter()
{
    context_.document.append_to_document(
        anamnesis_for_document(composed_->text(), operations_denied_->isChecked(), not_burdened_->isChecked()));
    accept();
}

void AnamnesisDialog::show_help()
{
    open_help_window(this, HelpTopicId::Anamnesis);
}

void AnamnesisDialog::set_operations_enabled(bool enabled)
{
    // The element type is spelled out because the four members are not all of one pointer type, so
    // it could not be deduced. Disabling leaves their texts in place for when they are enabled
    // again.
    for (QWidget* w : std::initializer_list<QWidget*>{operations_, operation_day_, operation_month_, operation_year_})
        w->setEnabled(enabled);
}

// Disabling the kept list also disables the widgets inside it, so its entries cannot be
// double-clicked while the history is not burdened.
void AnamnesisDialog::set_allergens_enabled(bool enabled)
{
    allergens_->setEnabled(enabled);
}

} // namespace kovir
