/*
 * Lets the user search or browse the ICD-10 tree and hands back one record number. Text in the
 * search box narrows the tree model and makes the best match current, so Enter can take it without
 * leaving the box. Button, activation and Enter all lead to one method that accepts codable
 * records alone. An event filter on the box and the tree handles the keys before the widgets do.
 */
#include "records/icd10_directory_dialog.h"

#include "icd10/code_query.h"
#include "icd10/directory.h"
#include "records/icd10_tree_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace kovir {

namespace {

// The tree shows more than a popup: a search may name hundreds of records.
constexpr int kTreeMatches = 1000;

} // namespace

Icd10DirectoryDialog::Icd10DirectoryDialog(std::shared_ptr<const icd10::Directory> directory,
                                           const QString& current_code, QWidget* parent)
    : ModalDialog(QStringLiteral("mkb10"), QStringLiteral("Справочник МКБ-10"), parent), directory_(std::move(directory))
{
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Text1"));
    search_->setPlaceholderText(QStringLiteral("Шифр или слова названия"));
    search_->setClearButtonEnabled(true);
    model_ = new Icd10TreeModel(directory_, this);
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setModel(model_);
    tree_->setHeaderHidden(true);
    // Spares the view from measuring rows one by one, which counts when expandAll() opens a large
    // result. It holds as long as captions take one line.
    tree_->setUniformRowHeights(true);
    tree_->header()->setStretchLastSection(true);
    tree_->setExpandsOnDoubleClick(true);

    QPushButton* take_button = make_button("Command1", QStringLiteral("Выбрать"));
    QPushButton* close_button = make_button("Command2", QStringLiteral("Закрыть"));
    connect(take_button, &QPushButton::clicked, this, &Icd10DirectoryDialog::take_current);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(tree_, 1);
    layout->addLayout(button_row({take_button, close_button}));
    resize(760, 540);

    connect(search_, &QLineEdit::textChanged, this, &Icd10DirectoryDialog::narrow);
    // A double-click and Enter alike; a class or a block only opens or closes.
    connect(tree_, &QTreeView::activated, this, [this](const QModelIndex& index) { take(model_->record_at(index)); });
    search_->installEventFilter(this);
    tree_->installEventFilter(this);

    // A code that cannot be read, or that the directory lacks, leaves the tree with nothing chosen
    // by this step.
    if (const std::optional<QString> code = icd10::canonical_code(current_code))
        go_to(directory_->find(*code));
    search_->setFocus();
}

void Icd10DirectoryDialog::narrow(const QString& typed)
{
    if (typed.trimmed().isEmpty()) {
        // Back to the whole tree, still on the record last looked at.
        const int current = model_->record_at(tree_->currentIndex());
        // The record is read before this call because a model reset drops the view's current
        // index; record numbers outlast it, indexes do not.
        model_->show_all();
        go_to(current);
        return;
    }
    std::vector<int> found = directory_->search(typed, kTreeMatches);
    // The tree keeps its own order; the look-up's best match is the one made current.
    const int best = found.empty() ? -1 : found.front();
    // Sorting destroys the ranking, so the best match is saved first: for 412, 87, 305 the model
    // gets 87, 305, 412 and 412 becomes current.
    std::sort(found.begin(), found.end());
    model_->show_only(found);
    tree_->expandAll();
    // With no match this gets -1 and does nothing, leaving the tree empty.
    go_to(best);
}

void Icd10DirectoryDialog::go_to(int record)
{
    // Callers pass -1 freely for "no record", so they need no check of their own.
    if (record < 0)
        return;
    const QModelIndex index = model_->index_of(record);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void Icd10DirectoryDialog::take(int record)
{
    // A heading or a missing record is ignored and the dialog stays open. chosen_ is set just
    // before accept(), so a caller sees a valid number after acceptance and -1 otherwise.
    if (record < 0 || !directory_->record(record).is_codable())
        return;
    chosen_ = record;
    accept();
}

void Icd10DirectoryDialog::take_current()
{
    take(model_->record_at(tree_->currentIndex()));
}

// Returning true swallows the key. Without that, Enter could also press a default button of the
// dialog, or make the tree emit activated after the record was handled here.
bool Icd10DirectoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == search_ && enter) {
            take_current();
            return true;
        }
        // The first arrow press only moves the focus into the tree, keeping the current match; the
        // first row is made current when there is none.
        if (watched == search_ && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            tree_->setFocus();
            if (!tree_->currentIndex().isValid())
                tree_->setCurrentIndex(model_->index(0, 0));
            return true;
        }
        if (watched == tree_ && enter) {
            const QModelIndex current = tree_->currentIndex();
            const int record = model_->record_at(current);
            // Enter takes a codable record even if it has children; on other rows it opens or
            // closes the branch.
            if (record >= 0 && directory_->record(record).is_codable())
                take(record);
            else if (current.isValid())
                tree_->setExpanded(current, !tree_->isExpanded(current));
            return true;
        }
    }
    return ModalDialog::eventFilter(watched, event);
}

} // namespace kovir
