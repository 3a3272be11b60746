/*
 * Builds a captioned list with a gathering box under it, and connects the list so that picks are
 * written into that box. The widgets belong to the given parent, while the returned struct only
 * points at them. Wiring is a separate step that needs a column already built.
 */
#include "widgets/pick_list_column.h"

#include "sections/status_localis_recipes.h"
#include "widgets/composition_box.h"
#include "widgets/list_pick.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace kovir {

PickListColumn make_pick_list_column(QWidget* parent, const PickList& data)
{
    PickListColumn column;
    // The layout has no parent yet: the caller has to add it to a layout or set it on a widget.
    column.layout = new QVBoxLayout;
    auto* label = new QLabel(data.label, parent);
    column.list = new QListWidget(parent);
    column.list->setObjectName(data.object_name);
    column.list->addItems(data.entries);
    column.list->setMinimumHeight(150);
    // Long entries wrap inside the list's width rather than hide behind a scroll bar.
    column.list->setWordWrap(true);
    column.list->setTextElideMode(Qt::ElideNone);
    column.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column.list->setResizeMode(QListView::Adjust);
    column.list->setSpacing(1);
    column.box = new CompositionBox(data.box_name.toLatin1().constData(), parent);
    column.box->setMinimumHeight(70);
    column.box->setMaximumHeight(110);
    column.layout->addWidget(label);
    column.layout->addWidget(column.list, 1);
    column.layout->addWidget(column.box);
    return column;
}

void wire_picks(const PickListColumn& column, const PickList& data, bool* first_pick_done,
                std::function<void(const QString&)> after_pick)
{
    CompositionBox* box = column.box;
    // data is captured by reference and must outlive the list; the column struct itself may go,
    // since only its box pointer is kept.
    on_item_picked(column.list, [box, &data, first_pick_done, after_pick](const QString& item) {
        bool unused = false;
        bool& flag = first_pick_done ? *first_pick_done : unused;
        // pick_text gets the box's text as it stands before this pick is appended.
        box->append_text(pick_text(data, item, box->text(), flag));
        if (after_pick)
            after_pick(item);
    });
}

} // namespace kovir
