#include "widgets/list_pick.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

namespace kovir {

namespace {

// Watches the presses on the list so that a click can tell whether it changed the selection
// (already acted on) or hit the selected item again (acts now).
class PickWatcher : public QObject {
public:
    PickWatcher(QListWidget* list, std::function<void(const QString&)> action)
        : QObject(list), list_(list), action_(std::move(action))
    {
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::itemSelectionChanged, this, [this] {
            if (QListWidgetItem* item = selected_item())
                run(item->text());
        });
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            const bool again = item && item == selected_at_press_ && item->isSelected();
            selected_at_press_ = nullptr;
            if (again)
                run(item->text());
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            selected_at_press_ = selected_item();
        else if (event->type() == QEvent::MouseButtonDblClick)
            selected_at_press_ = nullptr; // the second click of a double-click writes nothing more
        return QObject::eventFilter(watched, event);
    }

private:
    // An entry read back empty from the store is as good as no selection.
    void run(const QString& text)
    {
        if (!text.isEmpty())
            action_(text);
    }

    QListWidgetItem* selected_item() const
    {
        const QList<QListWidgetItem*> items = list_->selectedItems();
        return items.isEmpty() ? nullptr : items.first();
    }

    QListWidget* list_;
    std::function<void(const QString&)> action_;
    QListWidgetItem* selected_at_press_ = nullptr;
};

// Enter and Space on the highlighted item count as a click on it.
class ChooseByKey : public QObject {
public:
    ChooseByKey(QListWidget* list, std::function<void(const QString&)> action)
        : QObject(list), list_(list), action_(std::move(action))
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool chooses = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (!chooses || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        if (QListWidgetItem* item = list_->currentItem()) {
            list_->setCurrentItem(item); // the highlighted item becomes the selected one, as a click makes it
            action_(item->text());
        }
        return true;
    }

private:
    QListWidget* list_;
    std::function<void(const QString&)> action_;
};

} // namespace

void on_item_chosen(QListWidget* list, std::function<void(const QString&)> action)
{
    QObject::connect(list, &QListWidget::itemClicked, list, [action](QListWidgetItem* item) {
        if (item)
            action(item->text());
    });
    new ChooseByKey(list, std::move(action));
}

void on_item_picked(QListWidget* list, std::function<void(const QString&)> action)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    new PickWatcher(list, std::move(action));
}

} // namespace kovir
