#pragma once

#include <QString>

#include <functional>

class QListWidget;

class QVBoxLayout;
class QWidget;

namespace kovir {

class CompositionBox;

struct PickList;

// A fixed list with its caption above it and, below, the box its picks are gathered in.
struct PickListColumn {
    QVBoxLayout* layout = nullptr;
    QListWidget* list = nullptr;
    CompositionBox* box = nullptr;
};

PickListColumn make_pick_list_column(QWidget* parent, const PickList& data);

// Each pick appends to the column's box by the list's rule, then runs after_pick with the item.
// first_pick_done is the opening's flag for a list that marks its first pick; it must outlive
// the list, and may be null for lists that do not use it.
void wire_picks(const PickListColumn& column, const PickList& data, bool* first_pick_done,
                std::function<void(const QString&)> after_pick = {});

} // namespace kovir
