/*
 * Shows a kept list with a text field and two buttons, either as a drop-down or as an open list.
 * The buttons lead to add_entry and delete_entry, which change the list through the editor, then
 * bring the shown entries into line and emit a signal last, so that listeners meet the finished
 * state. Both shapes share this path and differ only in how entries are shown and picked.
 */
#include "widgets/kept_list_widget.h"

#include "widgets/one_line.h"
#include "widgets/simple_combo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovir {

namespace {

QPushButton* make_list_button(QWidget* parent, const char* object_name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(object_name));
    // Enter presses it only while it has the focus (the dialog sees to that).
    button->setAutoDefault(false);
    return button;
}

} // namespace

KeptListWidget::KeptListWidget(SettingsStore& store, const layout::ListLayout& list, qint16& count, Shape shape,
                               const Names& names, const QString& add_caption, QWidget* parent)
    : QWidget(parent), editor_(store, list, count, this)
{
    setObjectName(list.section + QStringLiteral("_list"));
    add_ = make_list_button(this, names.add, add_caption);
    remove_ = make_list_button(this, names.remove, QStringLiteral("Удалить"));

    // Each shape makes one of combo_ and open_; the other methods test these pointers to tell the
    // shapes apart.
    if (shape == Shape::DropDown) {
        edit_ = new QLineEdit(this);
        edit_->setObjectName(QLatin1String(names.edit));
        keep_on_one_line(edit_);
        combo_ = new QComboBox(this);
        combo_->setObjectName(QLatin1String(names.entries));
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(10);
        grid->addWidget(edit_, 0, 0);
        grid->addWidget(add_, 0, 1);
        grid->addWidget(combo_, 1, 0);
        grid->addWidget(remove_, 1, 1);
        grid->setColumnStretch(0, 1);
        // The activated signal comes only from the user's pick, so setting the index in code
        // leaves the field alone.
        connect(combo_, &QComboBox::activated, this, [this](int index) { edit_->setText(combo_->itemText(index)); });
    } else {
        open_ = new SimpleCombo(QLatin1String(names.entries), this);
        // In this shape the field is the open list's own, so add_entry and delete_entry can use
        // edit_ either way.
        edit_ = open_->edit();
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(add_);
        buttons->addWidget(remove_);
        buttons->addStretch(1);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(open_, 1);
        column->addLayout(buttons);
    }
    show_entries();

    connect(add_, &QPushButton::clicked, this, &KeptListWidget::add_entry);
    connect(remove_, &QPushButton::clicked, this, &KeptListWidget::delete_entry);
}

int KeptListWidget::picked() const
{
    return combo_ ? combo_->currentIndex() : open_->selected_index();
}

// Nothing is picked until the doctor picks it, after loading and after every change alike.
void KeptListWidget::show_entries()
{
    if (open_) {
        open_->set_entries(editor_.entries());
        return;
    }
    combo_->clear();
    combo_->addItems(editor_.entries());
    // addItems on the cleared combo has made the first entry current, which "Удалить" could take
    // as a pick.
    combo_->setCurrentIndex(-1);
}

void KeptListWidget::add_entry()
{
    // On false the typed text stays in the field, so after the message about a full list it is not
    // lost.
    if (!editor_.add(edit_->text()))
        return;
    const QString entry = editor_.entries().constLast();
    edit_->clear();
    if (open_) {
        open_->set_entries(editor_.entries());
    } else {
        // Adding to an empty combo box makes the new item current, which "Удалить" would take as a pick.
        const int was_picked = combo_->currentIndex();
        combo_->addItem(entry);
        combo_->setCurrentIndex(was_picked);
    }
    emit added(entry);
}

void KeptListWidget::delete_entry()
{
    const int index = picked();
    // An empty field blocks the deletion even when an entry is picked.
    if (index < 0 || index >= editor_.entries().size() || edit_->text().isEmpty())
        return;
    // Copied before the removal, for the signal: with A, B, C and index 1, position 1 holds C
    // afterwards.
    const QString entry = editor_.entries().at(index);
    editor_.remove(index);
    edit_->clear();
    // The entries have been renumbered and read back, so the whole list is shown anew, with no
    // pick left to delete by a second press.
    show_entries();
    emit deleted(entry);
}

} // namespace kovir
