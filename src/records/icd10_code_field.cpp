/*
 * Joins a code box, a browse button and a hint line into one widget backed by the ICD-10
 * directory. The catalog's future delivers the directory; until then look-up, browsing and
 * checking do nothing. Typing fills a popup from the directory's search, and both the popup and
 * the browse dialog end in the same step that writes the chosen record into the boxes. The hint is
 * cleared on any change of text and judged again when editing ends.
 */
#include "records/icd10_code_field.h"

#include "icd10/code_query.h"
#include "records/icd10_directory_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace kovir {

namespace {

// Each popup row carries its record number under this role, so a choice does not depend on the
// row's text.
constexpr int kRecordRole = Qt::UserRole + 1;

const QString kNotFound = QStringLiteral("Шифр не найден в МКБ-10");

} // namespace

Icd10CodeField::Icd10CodeField(QLineEdit* code_box, QLineEdit* diagnosis_box, icd10::Catalog& catalog, QWidget* parent)
    : QWidget(parent), code_box_(code_box), diagnosis_box_(diagnosis_box)
{
    browse_button_ = new QPushButton(QStringLiteral("…"), this);
    browse_button_->setObjectName(QStringLiteral("Command3"));
    // Otherwise Enter in the surrounding dialog could press this button.
    browse_button_->setAutoDefault(false);
    browse_button_->setToolTip(QStringLiteral("Справочник МКБ-10"));
    browse_button_->setFixedWidth(code_box_->sizeHint().height() + 6);
    browse_button_->setEnabled(false); // until the directory is there

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("Label_mkb_hint"));
    hint_->setForegroundRole(QPalette::PlaceholderText);
    QFont small = hint_->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    hint_->setFont(small);
    // The line is there from the start, so the dialog never jumps when the hint comes and goes.
    hint_->setMinimumHeight(hint_->fontMetrics().height());

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The layout makes the caller's code box a child of this widget. The diagnosis box is not
    // placed here, only read and written.
    row->addWidget(code_box_);
    row->addWidget(browse_button_);
    row->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addLayout(row);
    column->addWidget(hint_);

    offered_ = new QStandardItemModel(this);
    completer_ = new QCompleter(offered_, this);
    // The look-up has chosen and ordered the rows already: the popup shows them as they are.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(12);
    // The completer is attached with setWidget() and not through the line edit's setCompleter(),
    // so it does not write a row's caption into the box; take() writes the code instead.
    completer_->setWidget(code_box_);
    completer_->popup()->setObjectName(QStringLiteral("mkb_popup"));
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { take(index.data(kRecordRole).toInt()); });

    // textEdited comes from the user's typing alone, while textChanged also follows setText().
    // Filling the box from code therefore clears the hint but does not open the popup.
    connect(code_box_, &QLineEdit::textEdited, this, &Icd10CodeField::offer);
    connect(code_box_, &QLineEdit::textChanged, this, [this] { check_code(true); });
    connect(code_box_, &QLineEdit::editingFinished, this, [this] { check_code(false); });
    connect(browse_button_, &QPushButton::clicked, this, &Icd10CodeField::browse);

    // Connected before the future is set, so that a load finishing at once is not missed.
    connect(&loading_, &QFutureWatcher<icd10::Loaded>::finished, this, &Icd10CodeField::directory_ready);
    loading_.setFuture(catalog.load());
    if (catalog.ready()) // built for an earlier opening: no need to wait for the watcher
        directory_ready();
}

QString Icd10CodeField::hint() const
{
    return hint_->text();
}

void Icd10CodeField::directory_ready()
{
    // The constructor may have called this already when the watcher's signal arrives; the second
    // call must change nothing.
    if (directory_)
        return;
    // result() would block on an unfinished future, so this method is reached only from the
    // finished signal or once the catalog says it is ready.
    const icd10::Loaded loaded = loading_.future().result();
    // On failure the directory stays null and the button disabled, with the error as its tooltip;
    // the box still takes text.
    if (!loaded.directory) {
        browse_button_->setToolTip(loaded.error);
        return;
    }
    directory_ = loaded.directory;
    browse_button_->setEnabled(true);
    // What was typed while the directory was being built is offered now.
    if (code_box_->hasFocus() && code_box_->isModified())
        offer(code_box_->text());
    // A box in focus counts as still being typed in, so its code is not judged yet; a code filled
    // in beforehand is judged now.
    check_code(code_box_->hasFocus());
}

void Icd10CodeField::offer(const QString& typed)
{
    if (!directory_)
        return;
    offered_->clear();
    if (!typed.trimmed().isEmpty()) {
        for (const int record : directory_->search(typed)) {
            auto* item = new QStandardItem(directory_->record(record).caption());
            item->setData(record, kRecordRole);
            item->setEditable(false);
            offered_->appendRow(item);
        }
    }
    // Reached for blank text as well as for no match, so an old popup does not stay open over a
    // cleared box.
    if (offered_->rowCount() == 0) {
        completer_->popup()->hide();
        return;
    }
    // Wide enough for the titles, up to the dialog's right edge; nothing current, so that Enter
    // keeps what was typed and a click or the arrows choose.
    QAbstractItemView* popup = completer_->popup();
    int widest = 0;
    for (int row = 0; row < offered_->rowCount(); ++row)
        widest = std::max(widest, popup->fontMetrics().horizontalAdvance(offered_->item(row)->text()));
    // Room runs from the box's left edge to 8 pixels short of the window's right edge. In a window
    // 800 wide with the box at 120 it is 672, so titles needing 740 are cut to 672. The outer max
    // keeps the popup at least as wide as the box.
    const int room = window()->width() - code_box_->mapTo(window(), QPoint(0, 0)).x() - 8;
    const int width
        = std::max(code_box_->width(), std::min(widest + popup->verticalScrollBar()->sizeHint().width() + 24, room));
    completer_->complete(QRect(0, 0, width, code_box_->height()));
    popup->setCurrentIndex(QModelIndex());
}

void Icd10CodeField::take(int record)
{
    if (!directory_ || record < 0 || record >= directory_->size())
        return;
    const icd10::Record& r = directory_->record(record);
    code_box_->setText(r.code.toString());
    // Tested before writing, so a diagnosis the doctor has worded is kept.
    if (diagnosis_box_->text().isEmpty())
        diagnosis_box_->setText(r.title.toString());
    // setText() has just cleared the hint through textChanged; this judges the new code without
    // waiting for the box to lose focus.
    check_code(false);
}

void Icd10CodeField::browse()
{
    if (!directory_)
        return;
    Icd10DirectoryDialog dialog(directory_, code_box_->text(), window());
    if (dialog.exec() == QDialog::Accepted)
        take(dialog.chosen());
}

void Icd10CodeField::check_code(bool typing)
{
    const QString text = code_box_->text();
    bool known = true;
    // Without a directory, during typing or with a blank box nothing can be called unknown, so the
    // hint stays empty.
    if (directory_ && !typing && !text.trimmed().isEmpty()) {
        const std::optional<QString> code = icd10::canonical_code(text);
        const int record = code ? directory_->find(*code) : -1;
        // Being in the directory is not enough: a record that is not codable gets the hint too, as
        // does text that canonical_code() cannot read.
        known = record >= 0 && directory_->record(record).is_codable();
    }
    hint_->setText(known ? QString() : kNotFound);
}

} // namespace kovir
