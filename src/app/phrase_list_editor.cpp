#include "app/phrase_list_editor.h"

#include "widgets/kept_list_widget.h"
#include "widgets/one_line.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kovir {

PhraseListEditor::PhraseListEditor(const QString& name, const QString& caption, const layout::ListLayout& list,
                                   SettingsStore& store, QListWidget& main_list, qint16& item_count, QWidget* parent)
    : ModalDialog(name, caption, parent,
                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowCloseButtonHint),
      main_list_(main_list)
{
    phrases_ = new KeptListWidget(store, list, item_count, KeptListWidget::Shape::DropDown,
                                  {"Text1", "Combo1", "Command1", "Command2"}, QStringLiteral("Добавить"), this);
    phrases_->edit()->setMinimumWidth(360);
    QComboBox* combo = phrases_->combo();
    combo->setEditable(true);
    combo->setCompleter(nullptr);
    // Combo1 mirrors the stored list position by position: nothing typed into it may join it.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(15);
    keep_on_one_line(combo);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(phrases_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(phrases_, &KeptListWidget::added, this, [this](const QString& phrase) { main_list_.addItem(phrase); });
    // The picked entry goes, whatever Text1 has been edited to since.
    connect(phrases_, &KeptListWidget::deleted, this,
            [this](const QString& phrase) { remove_from_main_list(main_list_, phrase); });
    adjustSize();
}

void remove_from_main_list(QListWidget& list, const QString& entry)
{
    // Removing the selected row would select its neighbour and so run that phrase's action.
    const QSignalBlocker quiet(&list);
    list.selectionModel()->clear();
    const int m = list.count();
    for (int n = 0; n < m; ++n) {
        if (n < list.count() && list.item(n)->text() == entry)
            delete list.takeItem(n);
    }
}

} // namespace kovir
