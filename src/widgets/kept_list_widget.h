#pragma once

#include "widgets/kept_list_editor.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kovir {

class SimpleCombo;

// A kept list as the doctor edits it: an edit field above the stored entries, with an add and a
// delete button beside them (a drop-down) or under them (an open list). Picking an entry copies it
// into the edit field. "Add" takes the edit text, never an empty one, and empties the field;
// "delete" needs a picked entry and a non-empty edit field, deletes the picked entry (whatever the
// field has been edited to since), empties the field and shows the list as the store reads it back.
// A full list and a store that cannot be written are said in a message titled with the dialog's
// caption. The count belongs to the caller, which keeps it for the whole run. The widget is named
// after its section ("Doctor_list").
class KeptListWidget : public QWidget {
    Q_OBJECT
public:
    enum class Shape {
        DropDown, // a one-line edit above a drop-down combo box, the buttons to their right
        OpenList, // a simple combo (edit field above an always open list), the buttons under it
    };
    // The objectNames of the parts; an open list's edit field is the simple combo's own.
    struct Names {
        const char* edit;
        const char* entries;
        const char* add;
        const char* remove;
    };

    KeptListWidget(SettingsStore& store, const layout::ListLayout& list, qint16& count, Shape shape, const Names& names,
                   const QString& add_caption, QWidget* parent);

    QLineEdit* edit() const { return edit_; }
    QComboBox* combo() const { return combo_; } // DropDown only
    SimpleCombo* open_list() const { return open_; } // OpenList only
    QPushButton* add_button() const { return add_; }
    QPushButton* delete_button() const { return remove_; }

signals:
    void added(const QString& entry);
    void deleted(const QString& entry);

private:
    void add_entry();
    void delete_entry();
    int picked() const;
    void show_entries();

    KeptListEditor editor_;
    QLineEdit* edit_ = nullptr;
    QComboBox* combo_ = nullptr;
    SimpleCombo* open_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
};

} // namespace kovir
