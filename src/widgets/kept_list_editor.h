#pragma once

#include "store/store_layout.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kovir {

class SettingsStore;

// Add and delete over a numbered list of the store, as every dialog that keeps a list does them,
// with the program's two failure messages (a full list; a store that cannot be written).
// The count belongs to the caller, which keeps it for the whole run.
class KeptListEditor {
public:
    // Reads the list editor style. Messages go to message_parent, titled with its window's caption.
    KeptListEditor(SettingsStore& store, const layout::ListLayout& list, qint16& count, QWidget* message_parent);

    // The entries as the store holds them (in memory, when a write failed).
    const QStringList& entries() const { return entries_; }

    // Appends text as the last entry; false when nothing was added (empty text, or a full list, which is said).
    bool add(const QString& text);
    // Deletes entry index, renumbers the rest and reads the list back; false when there is no such entry.
    bool remove(int index);

private:
    void report_store_failure();
    QString message_title() const;

    SettingsStore& store_;
    NumberedList list_;
    qint16& count_;
    QWidget* message_parent_;
    QStringList entries_;
};

} // namespace kovir
