/*
 * Builds the two-tab status dialog from the fixed tables and turns its fields into one document
 * section. Each tab creates its combos and pick columns by object name, and wire_picks connects a
 * list to its composition box. Picking the papule element also opens the papules dialog on the
 * same case record. On "Ввести", enter copies the fields into StatusLocalisValues,
 * status_localis_section words them together with the case's papule text, and the result is
 * appended to the document. The document and the case are held by reference and must outlive the
 * dialog.
 */
#include "sections/status_localis_dialog.h"

#include "app/current_case.h"
#include "app/document.h"
#include "sections/papules_dialog.h"
#include "sections/status_localis_recipes.h"
#include "widgets/composition_box.h"
#include "widgets/one_line.h"
#include "widgets/pick_list_column.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kovir {

namespace {

// Returns a reference into the given table, so the table must outlive its use; the ones passed
// here are static. The name must exist: Q_UNREACHABLE makes a missing one undefined behaviour, not
// a reported error. Rename a list in its table and in the calls below together.
const PickList& list_named(const std::vector<PickList>& lists, const char* object_name)
{
    for (const PickList& list : lists) {
        if (list.object_name == QLatin1String(object_name))
            return list;
    }
    Q_UNREACHABLE();
}

} // namespace

StatusLocalisDialog::StatusLocalisDialog(Document& document, CurrentCase& current, QWidget* parent)
    : ModalDialog(QStringLiteral("sl"), QStringLiteral("Status Localis"), parent), document_(document), current_(current)
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(make_dermatological_tab(), QStringLiteral("Дерматологический статус"));
    tabs_->addTab(make_urological_tab(), QStringLiteral("Урологический статус"));
    // Index 1 is the urological tab, so the dialog opens on it although the dermatological tab is
    // added first.
    tabs_->setCurrentIndex(1);

    QPushButton* enter_button = make_button("Command1", QStringLiteral("Ввести"));
    QPushButton* close_button = make_button("Command2", QStringLiteral("Закрыть"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(button_row({enter_button, close_button}));
    connect(enter_button, &QPushButton::clicked, this, &StatusLocalisDialog::enter);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    // Only the six composed boxes count as unentered text. The combos open with text already in
    // them, so counting them would make the dialog look filled in from the start.
    guard_unentered_text([this] {
        for (const CompositionBox* box : {localisation_, elements_, rash_character_, cervix_, scrotum_, prostate_})
            if (!box->text().isEmpty())
                return true;
        return false;
    });
    resize(sizeHint().expandedTo(QSize(920, 660)));
}

// Builds an editable combo from its table entry. The lookup result is dereferenced at once, so
// object_name must be in the dermatological or urological combo table.
QComboBox* StatusLocalisDialog::make_combo(QWidget* parent, const char* object_name)
{
    const StatusCombo& data = *find_status_combo(QLatin1String(object_name));
    auto* combo = new QComboBox(parent);
    combo->setObjectName(data.object_name);
    combo->setEditable(true);
    // What the doctor types stays as typed: no inline completion from the items.
    combo->setCompleter(nullptr);
    // Text typed and confirmed with Enter stays in the edit field and does not become a new item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(data.items);
    // The order matters, because setting the index also changes the edit text. For "Combo6" the
    // opening text is not among the items, so indexOf gives -1 and no item is selected; the next
    // line then puts the opening text in the field. For "Combo2" the index is 2 and both calls
    // show "хронический".
    combo->setCurrentIndex(data.items.indexOf(data.opening_text));
    combo->setEditText(data.opening_text);
    combo->setMinimumContentsLength(18);
    // With this policy the width follows the 18 characters set above, not the longest item, so
    // long entries do not stretch the row.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    keep_on_one_line(combo);
    return combo;
}

QWidget* StatusLocalisDialog::make_dermatological_tab()
{
    // Created without a parent: addTab in the constructor hands the page to the tab widget.
    auto* tab = new QWidget;
    extent_ = make_combo(tab, "Combo1");
    symmetry_ = make_combo(tab, "Combo3");
    course_ = make_combo(tab, "Combo2");
    auto* process = new QHBoxLayout;
    // "Combo1" is the only combo entry with a label, and it heads the whole row of three.
    process->addWidget(new QLabel(find_status_combo(QStringLiteral("Combo1"))->label, tab));
    process->addWidget(extent_, 1);
    process->addWidget(symmetry_, 1);
    process->addWidget(course_, 1);

    const std::vector<PickList>& lists = dermatological_lists();
    const PickListColumn localisation = make_pick_list_column(tab, list_named(lists, "List1"));
    const PickListColumn elements = make_pick_list_column(tab, list_named(lists, "List2"));
    const PickListColumn rash_character = make_pick_list_column(tab, list_named(lists, "List3"));
    localisation_ = localisation.box;
    elements_ = elements.box;
    rash_character_ = rash_character.box;
    wire_picks(localisation, list_named(lists, "List1"), nullptr);
    // The comparison is on the exact text, so the entry in List2 and kPapuleElement must be
    // changed together.
    wire_picks(elements, list_named(lists, "List2"), nullptr, [this](const QString& item) {
        if (item == kPapuleElement)
            open_papules();
    });
    // List3 is the one list joined by CommaAfterFirst and the one given a started flag. The flag
    // is a member, so its address stays valid for as long as the dialog exists.
    wire_picks(rash_character, list_named(lists, "List3"), &rash_character_started_);
    auto* columns = new QHBoxLayout;
    for (const PickListColumn& column : {localisation, elements, rash_character})
        columns->addLayout(column.layout, 1);

    borders_ = make_combo(tab, "Combo6");
    dynamics_ = make_combo(tab, "Combo7");
    auto* lesions = new QHBoxLayout;
    lesions->addWidget(borders_, 1);
    lesions->addWidget(dynamics_, 1);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(process);
    layout->addLayout(columns, 1);
    layout->addLayout(lesions);
    return tab;
}

QWidget* StatusLocalisDialog::make_urological_tab()
{
    auto* tab = new QWidget;
    genitals_ = make_combo(tab, "Combo4");
    urethral_lips_ = make_combo(tab, "Combo5");
    urethral_discharge_ = make_combo(tab, "Combo8");
    vulva_mucosa_ = make_combo(tab, "Combo9");
    cervical_discharge_ = make_combo(tab, "Combo10");
    cervical_os_ = make_combo(tab, "Combo11");
    uterine_adnexa_ = make_combo(tab, "Combo12");
    auto* grid = new QGridLayout;
    int n = 0;
    for (QComboBox* combo : {genitals_, urethral_lips_, urethral_discharge_, vulva_mucosa_, cervical_discharge_,
                             cervical_os_, uterine_adnexa_}) {
        // Fills two columns row by row: the second combo (n = 1) goes to row 0, column 1, and the
        // seventh (n = 6) to row 3, column 0.
        grid->addWidget(combo, n / 2, n % 2);
        ++n;
    }

    const std::vector<PickList>& lists = urological_lists();
    const PickListColumn cervix = make_pick_list_column(tab, list_named(lists, "List4"));
    const PickListColumn scrotum = make_pick_list_column(tab, list_named(lists, "List5"));
    const PickListColumn prostate = make_pick_list_column(tab, list_named(lists, "List6"));
    cervix_ = cervix.box;
    scrotum_ = scrotum.box;
    prostate_ = prostate.box;
    auto* columns = new QHBoxLayout;
    for (const auto& [column, name] : {std::pair{cervix, "List4"}, {scrotum, "List5"}, {prostate, "List6"}}) {
        // These three lists join BySeparator, so no started flag is passed.
        wire_picks(column, list_named(lists, name), nullptr);
        columns->addLayout(column.layout, 1);
    }

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addLayout(columns, 1);
    return tab;
}

void StatusLocalisDialog::open_papules()
{
    // exec holds the pick handler until the papules dialog closes. Its result is not looked at;
    // enter later reads papule_text from the same case record.
    PapulesDialog papules(current_, this);
    papules.exec();
}

void StatusLocalisDialog::enter()
{
    StatusLocalisValues v;
    // currentText gives what the edit field shows, typed or picked. An untouched combo therefore
    // passes on its opening text, for instance "Зев".
    v.extent = extent_->currentText();
    v.symmetry = symmetry_->currentText();
    v.course = course_->currentText();
    v.localisation = localisation_->text();
    v.elements = elements_->text();
    v.rash_character = rash_character_->text();
    v.borders = borders_->currentText();
    v.dynamics = dynamics_->currentText();
    v.genitals = genitals_->currentText();
    v.urethral_lips = urethral_lips_->currentText();
    v.urethral_discharge = urethral_discharge_->currentText();
    v.vulva_mucosa = vulva_mucosa_->currentText();
    v.cervical_discharge = cervical_discharge_->currentText();
    v.cervical_os = cervical_os_->currentText();
    v.uterine_adnexa = uterine_adnexa_->currentText();
    v.cervix = cervix_->text();
    v.scrotum = scrotum_->text();
    v.prostate = prostate_->text();
    // The papule text comes from the case record, not from a field of this dialog, so it is passed
    // on even if the papules dialog was not opened this time.
    document_.append_to_document(status_localis_section(v, current_.papule_text));
    accept();
}

} // namespace kovir
