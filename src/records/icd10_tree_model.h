#pragma once

#include "icd10/directory.h"

#include <QAbstractItemModel>
#include <QHash>

#include <memory>
#include <span>
#include <vector>

namespace kovir {

// The ICD-10 directory as a tree for a view: classes, blocks, categories, subcategories, each
// row a record's caption. The whole tree, or only some records within the branches that hold them.
class Icd10TreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit Icd10TreeModel(std::shared_ptr<const icd10::Directory> directory, QObject* parent = nullptr);

    // Only these records (ascending) and the classes, blocks and categories above them.
    void show_only(const std::vector<int>& records);
    void show_all();
    bool showing_all() const { return all_; }

    QModelIndex index_of(int record) const;
    // The record of a row, or -1.
    int record_at(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::span<const int> children(int record) const; // -1: the top
    int row_of(int record) const;

    std::shared_ptr<const icd10::Directory> directory_;
    bool all_ = true;
    QHash<int, std::vector<int>> shown_children_; // when narrowed: record (-1 the top) -> children shown
};

} // namespace kovir
