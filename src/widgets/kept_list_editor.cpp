/*
 * Keeps a list in memory in step with the store and tells the user when a change fails. The
 * constructor fills the entries, and add and remove pass them to the numbered list together with
 * the caller's count, which is held by reference and so must outlive this object.
 */
#include "widgets/kept_list_editor.h"

#include "widgets/messages.h"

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
        show_message(message_parent_, list_full_text(), message_title());
        return false;
    }
    // A failed write is reported but still counts as added: KeptListWidget takes the last entry
    // after true.
    if (outcome == AddOutcome::NotWritten)
        report_store_failure();
    return true;
}

bool KeptListEditor::remove(int index)
{
    // Also turns away -1, the index of a combo with no pick.
    if (index < 0 || index >= entries_.size())
        return false;
    if (!list_.remove(entries_, count_, index))
        report_store_failure();
    return true;
}

QString KeptListEditor::message_title() const
{
    // The parent may be a part of a dialog, made before the dialog holds it: ask at the time.
    return message_parent_ ? message_parent_->window()->windowTitle() : QString();
}

void KeptListEditor::report_store_failure()
{
    show_message(message_parent_, store_write_error_text(store_), message_title());
}

} // namespace kovir
