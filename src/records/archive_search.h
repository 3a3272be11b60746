#pragma once

#include "widgets/modal_dialog.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kovir {

struct AppContext;

// sorch: finds protocols by the beginning of the patient's name and shows them, or the journal.
class ArchiveSearch : public ModalDialog {
    Q_OBJECT
public:
    ArchiveSearch(AppContext& context, QWidget* parent = nullptr);

private:
    void on_search();
    void on_journal();
    void on_help();
    void on_list_double_click();
    void show_file(const QString& path);
    void show_unreadable(const QString& path);
    QString list_text() const;

    AppContext& context_;
    QLineEdit* name_prefix_ = nullptr;  // Text1
    QListWidget* found_ = nullptr;      // list1
};

} // namespace kovir
