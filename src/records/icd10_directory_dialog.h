#pragma once

#include "widgets/modal_dialog.h"

#include <memory>

class QLineEdit;
class QTreeView;

namespace kovir {

namespace icd10 {
class Directory;
}
class Icd10TreeModel;

// "Справочник МКБ-10": a search box above the directory's tree (class, block, category,
// subcategory). What is typed narrows the tree to what the look-up finds, within its branches;
// Enter or a double-click on a category or subcategory takes it, "Выбрать" too.
class Icd10DirectoryDialog : public ModalDialog {
    Q_OBJECT
public:
    // Opens on the record of current_code when the directory has it.
    Icd10DirectoryDialog(std::shared_ptr<const icd10::Directory> directory, const QString& current_code,
                         QWidget* parent = nullptr);

    // The record taken, or -1.
    int chosen() const { return chosen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void narrow(const QString& typed);
    void go_to(int record);
    void take(int record);
    void take_current();

    std::shared_ptr<const icd10::Directory> directory_;
    Icd10TreeModel* model_ = nullptr;
    QLineEdit* search_ = nullptr; // Text1
    QTreeView* tree_ = nullptr; // TreeView1
    int chosen_ = -1;
};

} // namespace kovir
