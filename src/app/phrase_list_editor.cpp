#include "app/phrase_list_editor.h"

#include "app/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace kovir {

PhraseListEditor::PhraseListEditor(const QString& name, const QString& caption, const QString& section,
                                   SettingsStore& store, QListWidget& main_list, qint16& item_count, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      store_(store), list_(store, section, ListVariant::Obs), main_list_(main_list), item_count_(item_count)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setMinimumWidth(360);
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    // Combo1 mirrors the stored list position by position: nothing typed into it may join it.
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->setMaxVisibleItems(15);
    command1_ = new QPushButton(QStringLiteral("Добавить"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setAutoDefault(false);
    command2_ = new QPushButton(QStringLiteral("Удалить"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(text1_, 0, 0);
    grid->addWidget(command1_, 0, 1);
    grid->addWidget(combo1_, 1, 0);
    grid->addWidget(command2_, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(combo1_, &QComboBox::activated, this, [this](int index) { text1_->setText(combo1_->itemText(index)); });
    connect(command1_, &QPushButton::clicked, this, &PhraseListEditor::add_phrase);
    connect(command2_, &QPushButton::clicked, this, &PhraseListEditor::delete_phrase);

    entries_ = list_.read_editor(item_count_);
    fill_combo();
    adjustSize();
    center_on_screen(this);
}

void PhraseListEditor::fill_combo()
{
    combo1_->clear();
    combo1_->addItems(entries_);
    // Nothing is picked until the doctor picks it.
    combo1_->setCurrentIndex(-1);
}

void PhraseListEditor::add_phrase()
{
    const QString text = text1_->text();
    if (text.isEmpty())
        return;
    const AddOutcome outcome = list_.add(entries_, item_count_, text);
    if (outcome == AddOutcome::Full) {
        show_message(this, list_full_text(), windowTitle());
        return;
    }
    combo1_->addItem(text);
    main_list_.addItem(text);
    text1_->clear();
    if (outcome == AddOutcome::NotWritten)
        report_store_failure();
}

void PhraseListEditor::delete_phrase()
{
    const int picked = combo1_->currentIndex();
    if (picked < 0 || picked >= entries_.size() || text1_->text().isEmpty())
        return;
    // The picked entry goes, whatever Text1 has been edited to since.
    const QString entry = combo1_->itemText(picked);
    remove_from_main_list(main_list_, entry);
    const bool stored = list_.remove(entries_, item_count_, picked);
    text1_->clear();
    fill_combo();
    if (!stored)
        report_store_failure();
}

void PhraseListEditor::report_store_failure()
{
    show_message(this, store_write_error_text(store_), QStringLiteral("Ковирон 2.1"));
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
