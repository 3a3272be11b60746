#pragma once

#include "proof/proofreader.h"

#include <QDialog>
#include <QTimer>

#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace kovir {

class Proofreading;

// "Проверка текста": every slip of the document with its line, shown in the document on a click;
// "Исправить" mends the one picked, "Исправить всё" every typography slip and every misspelling
// that has one sure correction. Each is one step of the document's undo history. Modeless: the
// doctor goes on writing, and the list follows the document.
class ProofPanel : public QDialog {
    Q_OBJECT
public:
    ProofPanel(Proofreading& proofreading, QPlainTextEdit* document, QWidget* parent);

    // The list made again from the document as it stands.
    void check_again();

private:
    struct Row {
        int line = 0;
        int from = 0; // in the document
        QString text; // what stands there
        Slip slip;
    };

    void show_current();
    void fix_current();
    void fix_all();
    bool still_there(const Row& row) const;

    Proofreading& proofreading_;
    QPlainTextEdit* document_;
    std::vector<Row> rows_;
    QTreeWidget* list_ = nullptr; // List1
    QListWidget* variants_ = nullptr; // List2
    QLabel* summary_ = nullptr; // Label1
    QPushButton* fix_ = nullptr; // Command1
    QPushButton* fix_all_ = nullptr; // Command2
    QTimer follow_; // the document changed: check again once it rests
};

} // namespace kovir
