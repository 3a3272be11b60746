#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace kovir {

// A simple combo box: an edit field above a list that is always open. A click on an entry, or
// moving the selection to it with the keyboard, selects it and copies it into the edit field;
// typing leaves no entry selected; a double-click emits the entry. The edit field stays one line. The widget carries the
// control's objectName; its parts are "edit" and "list".
class SimpleCombo : public QWidget {
    Q_OBJECT
public:
    explicit SimpleCombo(const QString& object_name, QWidget* parent = nullptr);

    QString text() const;
    void set_text(const QString& text);

    // Replaces the entries; nothing is selected afterwards.
    void set_entries(const QStringList& entries);
    QStringList entries() const;
    // The selected entry's position, -1 when none.
    int selected_index() const;

    QLineEdit* edit() const { return edit_; }
    QListWidget* list() const { return list_; }

signals:
    void entry_double_clicked(const QString& entry);

private:
    QLineEdit* edit_;
    QListWidget* list_;
};

} // namespace kovir
