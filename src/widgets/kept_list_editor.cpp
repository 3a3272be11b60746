#include "widgets/kept_list_editor.h"

#include "widgets/messages.h"
#include "widgets/simple_combo.h"

#include <QAbstractButton>
#include <QWidget>

namespace kovir {

KeptListEditor::KeptListEditor(SettingsStore& store, const layout::ListLayout& list, qint16& count,
                               QWidget* message_parent)
    : store_(store), list_(store, list.section, list.variant), count_(count), message_parent_(message_parent)
{
    entries_ = list_.read_editor(count_);
}

bool KeptListEditor::add(const QString& text)
{
    if (text.isEmpty())
        return false;
    const AddOutcome outcome = list_.add(entries_, count_, text);
    if (outcome == AddOutcome::Full) {
        show_message(message_parent_, list_full_text(), message_parent_ ? message_parent_->windowTitle() : QString());
        return false;
    }
    if (outcome == AddOutcome::NotWritten)
        report_store_failure();
    return true;
}

bool KeptListEditor::remove(int index)
{
    if (index < 0 || index >= entries_.size())
        return false;
    if (!list_.remove(entries_, count_, index))
        report_store_failure();
    return true;
}

void KeptListEditor::attach(SimpleCombo* combo, QAbstractButton* add_button, QAbstractButton* delete_button)
{
    combo->set_entries(entries_);
    QObject::connect(add_button, &QAbstractButton::clicked, combo, [this, combo] {
        if (!add(combo->text()))
            return;
        combo->set_text(QString());
        combo->set_entries(entries_);
    });
    QObject::connect(delete_button, &QAbstractButton::clicked, combo, [this, combo] {
        const int picked = combo->selected_index();
        if (picked < 0 || combo->text().isEmpty())
            return;
        remove(picked);
        combo->set_text(QString());
        combo->set_entries(entries_);
    });
}

void KeptListEditor::report_store_failure()
{
    show_message(message_parent_, store_write_error_text(store_),
                 message_parent_ ? message_parent_->windowTitle() : QString());
}

} // namespace kovir
