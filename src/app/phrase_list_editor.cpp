#include "app/phrase_list_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace kovir {

PhraseListEditor::PhraseListEditor(const QString& name, const QString& caption, const layout::ListLayout& list,
                                   SettingsStore& store, QListWidget& main_list, qint16& item_count, QWidget* parent)
    : ModalDialog(name, caption, parent,
                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowCloseButtonHint),
      kept_(store, list, item_count, this), main_list_(main_list)
{
    phrase_edit_ = new QLineEdit(this);
    phrase_edit_->setObjectName(QStringLiteral("Text1"));
    phrase_edit_->setMinimumWidth(360);
    phrase_combo_ = new QComboBox(this);
    phrase_combo_->setObjectName(QStringLiteral("Combo1"));
    phrase_combo_->setEditable(true);
    phrase_combo_->setCompleter(nullptr);
    // Combo1 mirrors the stored list position by position: nothing typed into it may join it.
    phrase_combo_->setInsertPolicy(QComboBox::NoInsert);
    phrase_combo_->setMaxVisibleItems(15);
    QPushButton* add = make_button("Command1", QStringLiteral("Добавить"));
    QPushButton* remove = make_button("Command2", QStringLiteral("Удалить"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(phrase_edit_, 0, 0);
    grid->addWidget(add, 0, 1);
    grid->addWidget(phrase_combo_, 1, 0);
    grid->addWidget(remove, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(phrase_combo_, &QComboBox::activated, this,
            [this](int index) { phrase_edit_->setText(phrase_combo_->itemText(index)); });
    connect(add, &QPushButton::clicked, this, &PhraseListEditor::add_phrase);
    connect(remove, &QPushButton::clicked, this, &PhraseListEditor::delete_phrase);

    fill_combo();
    adjustSize();
}

// Nothing is picked until the doctor picks it, after loading and after every change alike.
void PhraseListEditor::fill_combo()
{
    phrase_combo_->clear();
    phrase_combo_->addItems(kept_.entries());
    phrase_combo_->setCurrentIndex(-1);
}

void PhraseListEditor::add_phrase()
{
    const QString text = phrase_edit_->text();
    if (!kept_.add(text))
        return;
    main_list_.addItem(text);
    phrase_edit_->clear();
    // Adding to an empty combo box makes the new item current, which "Удалить" would take as a pick.
    const int picked = phrase_combo_->currentIndex();
    phrase_combo_->addItem(text);
    phrase_combo_->setCurrentIndex(picked);
}

void PhraseListEditor::delete_phrase()
{
    const int picked = phrase_combo_->currentIndex();
    if (picked < 0 || picked >= kept_.entries().size() || phrase_edit_->text().isEmpty())
        return;
    // The picked entry goes, whatever Text1 has been edited to since.
    remove_from_main_list(main_list_, phrase_combo_->itemText(picked));
    kept_.remove(picked);
    phrase_edit_->clear();
    fill_combo();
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
