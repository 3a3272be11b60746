/*
 * Joins a line edit and a list into one control by copying text from the list to the edit field,
 * and by clearing the list's selection when the user types. The list's own signals drive the
 * copying, so code that changes the list itself blocks them first. The selection lives in the list
 * alone, and the index is read from there on request.
 */
#include "widgets/simple_combo.h"

#include "widgets/one_line.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kovir {

SimpleCombo::SimpleCombo(const QString& object_name, QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), list_(new QListWidget(this))
{
    setObjectName(object_name);
    edit_->setObjectName(QStringLiteral("edit"));
    list_->setObjectName(QStringLiteral("list"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(list_, 1);

    keep_on_one_line(edit_);

    // Clicking the entry that is already selected changes no selection, so this connection is what
    // puts its text back after set_text() has replaced it.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            edit_->setText(item->text());
    });
    // An entry reached with the arrow keys is picked as a clicked one is, so the edit field always
    // shows what "Удалить" would delete.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> items = list_->selectedItems();
        // The signal also comes when the selection is emptied; the edit field then keeps its text.
        if (!items.isEmpty())
            edit_->setText(items.first()->text());
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item)
            emit entry_double_clicked(item->text());
    });
    // What the doctor types is his own text, no longer the picked entry.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from user edits and not from setText(), so copying an entry into the
        // field does not end up here and deselect it.
        const QSignalBlocker quiet(list_);
        list_->clearSelection();
        list_->setCurrentRow(-1);
    });
}

QString SimpleCombo::text() const
{
    return edit_->text();
}

void SimpleCombo::set_text(const QString& text)
{
    // Leaves the selection alone, so the field and the selected entry can differ after this call.
    edit_->setText(text);
}

void SimpleCombo::set_entries(const QStringList& entries)
{
    // With signals blocked the edit field keeps its text through the swap, and outside listeners
    // on the list hear nothing of it either.
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems(entries);
    list_->setCurrentRow(-1);
    list_->clearSelection();
}

QStringList SimpleCombo::entries() const
{
    QStringList out;
    out.reserve(list_->count());
    for (int n = 0; n < list_->count(); ++n)
        out << list_->item(n)->text();
    return out;
}

int SimpleCombo::selected_index() const
{
    const QList<QListWidgetItem*> items = list_->selectedItems();
    return items.isEmpty() ? -1 : list_->row(items.first());
}

} // namespace kovir
