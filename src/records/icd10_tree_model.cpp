/*
 * Presents the directory's records to a view as a one-column tree, whole or narrowed to chosen
 * records with their ancestors. Indexes carry record numbers, and rows are worked out from the
 * children lists on demand. The full tree reads those lists from the directory, the narrowed one
 * from a hash rebuilt inside a model reset; the other methods go through one accessor and need not
 * know which is in use.
 */
#include "records/icd10_tree_model.h"

#include <algorithm>

namespace kovir {

Icd10TreeModel::Icd10TreeModel(std::shared_ptr<const icd10::Directory> directory, QObject* parent)
    : QAbstractItemModel(parent), directory_(std::move(directory))
{
}

void Icd10TreeModel::show_only(const std::vector<int>& records)
{
    beginResetModel();
    all_ = false;
    shown_children_.clear();
    std::vector<int> shown;
    // Climbs from each record to the top. If 57 lies under 12, 12 under 3 and 3 is a class, the
    // list gets 57, 12, 3. A sibling 58 adds 12 and 3 again, which unique() drops after the sort.
    for (const int r : records)
        for (int at = r; at >= 0; at = directory_->record(at).parent)
            shown.push_back(at);
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    shown_children_[-1]; // the top, even when nothing is found
    for (const int r : shown) // ascending: each parent's children stay in tree order
        shown_children_[directory_->record(r).parent].push_back(r);
    endResetModel();
}

void Icd10TreeModel::show_all()
{
    beginResetModel();
    all_ = true;
    shown_children_.clear();
    endResetModel();
}

std::span<const int> Icd10TreeModel::children(int record) const
{
    if (all_)
        return record < 0 ? directory_->classes() : directory_->children(record);
    // A record without an entry has no shown children and gives an empty span. Spans point into
    // the stored lists, so they must not be kept across show_only() or show_all().
    const auto it = shown_children_.constFind(record);
    return it == shown_children_.cend() ? std::span<const int>() : std::span<const int>(it.value());
}

int Icd10TreeModel::row_of(int record) const
{
    const std::span<const int> siblings = children(directory_->record(record).parent);
    // The binary search needs siblings in ascending order, in both modes. Among 12, 40, 57 record
    // 40 is row 1; 41 stops at 57, does not match and gives -1, meaning not shown.
    const auto it = std::lower_bound(siblings.begin(), siblings.end(), record);
    return it != siblings.end() && *it == record ? int(it - siblings.begin()) : -1;
}

QModelIndex Icd10TreeModel::index_of(int record) const
{
    const int row = record < 0 ? -1 : row_of(record);
    // The id is the record plus one, so record 0 is stored as 1. index() applies the same shift
    // and record_at() takes it off; all three must agree.
    return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr(record) + 1);
}

int Icd10TreeModel::record_at(const QModelIndex& index) const
{
    return index.isValid() ? int(index.internalId()) - 1 : -1;
}

QModelIndex Icd10TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // An invalid parent maps to -1, which children() reads as the top.
    const std::span<const int> kids = children(record_at(parent));
    if (column != 0 || row < 0 || std::size_t(row) >= kids.size())
        return QModelIndex();
    return createIndex(row, 0, quintptr(kids[std::size_t(row)]) + 1);
}

QModelIndex Icd10TreeModel::parent(const QModelIndex& child) const
{
    const int record = record_at(child);
    // A class has parent -1, for which index_of() gives the invalid index a view expects at the
    // top.
    return record < 0 ? QModelIndex() : index_of(directory_->record(record).parent);
}

int Icd10TreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(children(record_at(parent)).size());
}

int Icd10TreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant Icd10TreeModel::data(const QModelIndex& index, int role) const
{
    const int record = record_at(index);
    if (record < 0)
        return QVariant();
    const icd10::Record& r = directory_->record(record);
    if (role == Qt::DisplayRole)
        return r.caption();
    if (role == Qt::ToolTipRole)
        return r.title.toString();
    return QVariant();
}

} // namespace kovir
