#pragma once

#include "store/store_layout.h"
#include "widgets/modal_dialog.h"

class QListWidget;

namespace kovir {

class KeptListWidget;
class SettingsStore;

// One of the six small dialogs that add a phrase to a stored list or delete one, keeping the
// main window's list in step so the phrase can be picked at once.
class PhraseListEditor : public ModalDialog {
    Q_OBJECT
public:
    // item_count is the editor's belief of the stored count; it outlives the dialog.
    PhraseListEditor(const QString& name, const QString& caption, const layout::ListLayout& list, SettingsStore& store,
                     QListWidget& main_list, qint16& item_count, QWidget* parent = nullptr);

private:
    QListWidget& main_list_;
    KeptListWidget* phrases_ = nullptr; // Text1 above Combo1, "Добавить", "Удалить"
};

// Removes entry from a main-window list in one forward scan: a position is not looked at again
// after a removal, so of two adjacent equal entries only the first goes.
void remove_from_main_list(QListWidget& list, const QString& entry);

} // namespace kovir
