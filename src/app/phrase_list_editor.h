#pragma once

#include "store/numbered_list.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kovir {

// One of the six small dialogs that add a phrase to a stored list or delete one, keeping the
// main window's list in step so the phrase can be picked at once.
class PhraseListEditor : public QDialog {
    Q_OBJECT
public:
    // item_count is the editor's belief of the stored count; it outlives the dialog.
    PhraseListEditor(const QString& name, const QString& caption, const QString& section, SettingsStore& store,
                     QListWidget& main_list, qint16& item_count, QWidget* parent = nullptr);

private:
    void add_phrase();
    void delete_phrase();
    void fill_combo();
    void report_store_failure();

    SettingsStore& store_;
    NumberedList list_;
    QListWidget& main_list_;
    qint16& item_count_;
    QStringList entries_;

    QLineEdit* text1_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

// Removes entry from a main-window list in one forward scan: a position is not looked at again
// after a removal, so of two adjacent equal entries only the first goes.
void remove_from_main_list(QListWidget& list, const QString& entry);

} // namespace kovir
