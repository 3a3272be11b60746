/*
 * Lists the slips of the whole document in a tool window and mends them one at a time or all
 * together. check_again rebuilds rows_ and the visible list from the document; picking a row runs
 * show_current, which fills the variants and selects the slip in the editor. fix_current and
 * fix_all change the document and then call check_again, because every stored position may have
 * shifted. Edits made elsewhere and changes of the dictionaries lead to the same check through a
 * short timer. Entry n of rows_ belongs to top-level item n of the list, so the list must stay
 * unsorted.
 */
#include "proof/proof_panel.h"

#include "app/document_steps.h"
#include "proof/proofreading.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>

namespace kovir {

namespace {

constexpr int kContext = 18; // characters shown on each side of a typography slip
constexpr qint64 kSuggestingMs = 300; // corrections looked up in advance; the rest when picked
constexpr int kFollowMs = 400;

// Returns the slip's surroundings with middle in its place: the slip's own text gives the line as
// it is, the replacement gives the line as mended.
QString around(const QString& line, const TextSpan& span, const QString& middle)
{
    // Cut at a space where one is near, so the words shown stay whole.
    const qsizetype end = span.start + span.length;
    // Starts 18 characters before the slip and looks up to 9 further back for a space. For a slip
    // at 30 the cut is first put at 12; with a space at 8 it moves to 9, just after that space.
    // With no space near, it stays at 12.
    qsizetype from = qMax<qsizetype>(0, span.start - kContext);
    for (qsizetype i = from; i > 0 && i > from - kContext / 2; --i) {
        if (line[i - 1].isSpace()) {
            from = i;
            break;
        }
    }
    // The same on the right, but the cut falls before the space. For a slip ending at 40 in a long
    // line it is put at 58, and the characters from 58 to 66 are searched.
    qsizetype to = qMin(line.size(), end + kContext);
    for (qsizetype i = to; i < line.size() && i < to + kContext / 2; ++i) {
        if (line[i].isSpace()) {
            to = i;
            break;
        }
    }
    // The ellipsis appears only on a side where something was cut off.
    return (from > 0 ? QStringLiteral("…") : QString()) + line.mid(from, span.start - from) + middle
        + line.mid(end, to - end) + (to < line.size() ? QStringLiteral("…") : QString());
}

// Only for slips that are not spelling: rule is read here without a check.
QString rule_variant(const Slip& slip)
{
    // A fix that only takes something away shows its name alone; the row beside shows the mended line.
    if (slip.replacement.isEmpty())
        return slip.rule->fix_caption;
    return slip.rule->fix_caption + QStringLiteral(": «") + slip.replacement + QStringLiteral("»");
}

} // namespace

ProofPanel::ProofPanel(Proofreading& proofreading, QPlainTextEdit* document, QWidget* parent)
    : QDialog(parent, Qt::Tool), proofreading_(proofreading), document_(document)
{
    setObjectName(QStringLiteral("prov"));
    setWindowTitle(QStringLiteral("Проверка текста"));
    setModal(false);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setHeaderLabels(
        {QStringLiteral("Строка"), QStringLiteral("Текст"), QStringLiteral("Замечание"), QStringLiteral("Исправление")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // Line number and remark take the width they need; the two text columns share what is left.
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    list_->header()->setStretchLastSection(false);
    variants_ = new QListWidget(this);
    variants_->setObjectName(QStringLiteral("List2"));
    variants_->setMaximumHeight(90);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("Label1"));
    summary_->setWordWrap(true);
    fix_ = new QPushButton(QStringLiteral("Исправить"), this);
    fix_->setObjectName(QStringLiteral("Command1"));
    fix_all_ = new QPushButton(QStringLiteral("Исправить всё"), this);
    fix_all_->setObjectName(QStringLiteral("Command2"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("Command3"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(list_, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Варианты исправления"), this), 1, 0, 1, 3);
    grid->addWidget(variants_, 2, 0, 1, 3);
    grid->addWidget(summary_, 3, 0, 1, 3);
    grid->addWidget(fix_, 4, 0);
    grid->addWidget(fix_all_, 4, 1);
    grid->addWidget(close, 4, 2);
    resize(860, 380);

    connect(list_, &QTreeWidget::currentItemChanged, this, &ProofPanel::show_current);
    // Clicking the row that is already current does not change the current item, so this second
    // connection brings the slip back into view.
    connect(list_, &QTreeWidget::itemClicked, this, &ProofPanel::show_current);
    connect(variants_, &QListWidget::itemDoubleClicked, this, &ProofPanel::fix_current);
    connect(fix_, &QPushButton::clicked, this, &ProofPanel::fix_current);
    connect(fix_all_, &QPushButton::clicked, this, &ProofPanel::fix_all);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Each change restarts the single-shot timer, so a burst of typing leads to one check, 400 ms
    // after its last change. A panel that is hidden by then does nothing.
    follow_.setSingleShot(true);
    follow_.setInterval(kFollowMs);
    connect(&follow_, &QTimer::timeout, this, [this] {
        if (isVisible())
            check_again();
    });
    connect(document_->document(), &QTextDocument::contentsChanged, &follow_, qOverload<>(&QTimer::start));
    connect(&proofreading_, &Proofreading::words_changed, &follow_, qOverload<>(&QTimer::start));
}

// The current row's index is remembered before the rebuild and used again after it, so that
// mending one slip moves on to the one that takes its place.
void ProofPanel::check_again()
{
    // This pass covers whatever change had started the timer, including the panel's own fixes.
    follow_.stop();
    const bool spelling = proofreading_.wait_for_spelling();
    Proofreader& proofreader = proofreading_.proofreader();
    const int keep = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : 0;
    rows_.clear();
    QList<QTreeWidgetItem*> items;
    QElapsedTimer suggesting;
    suggesting.start();
    for (QTextBlock block = document_->document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        for (Slip& slip : proofreader.slips_in_line(line)) {
            // Braces evaluate their parts from left to right, so the span is read before the slip
            // is moved away. The slip's text is copied as well, for still_there to compare with
            // later.
            Row row{block.blockNumber() + 1, block.position() + int(slip.span.start),
                    line.mid(slip.span.start, slip.span.length), std::move(slip)};
            QString what, fix;
            if (row.slip.kind == SlipKind::Spelling) {
                what = QStringLiteral("Нет в словаре");
                // The time is checked before each lookup, so one slow lookup can overrun the
                // limit. Rows reached after it get an empty correction, which show_current fills
                // in when they are picked.
                if (suggesting.elapsed() < kSuggestingMs)
                    fix = proofreader.suggestions(row.text).value(0);
            } else {
                what = row.slip.rule->name;
                fix = around(line, row.slip.span, row.slip.replacement);
            }
            const QString shown = row.slip.kind == SlipKind::Spelling ? row.text : around(line, row.slip.span, row.text);
            items << new QTreeWidgetItem(QStringList{QString::number(row.line), shown, what, fix});
            rows_.push_back(std::move(row));
        }
    }
    // Clearing can already call show_current while rows_ holds the new rows; with no current item
    // it returns early.
    list_->clear();
    list_->addTopLevelItems(items);
    QString summary
        = rows_.empty() ? QStringLiteral("Замечаний нет.") : QStringLiteral("Замечаний: %1.").arg(rows_.size());
    // Without spelling the typography slips are still listed, and the summary says what is wrong.
    if (!spelling)
        summary += QLatin1Char(' ') + proofreading_.problem();
    summary_->setText(summary);
    fix_all_->setEnabled(!rows_.empty());
    // With the last of five rows mended, keep is 4 and four rows remain, so row 3 is picked.
    // Setting the current item runs show_current; with no rows it is called directly to clear the
    // variants and disable the button.
    if (!rows_.empty())
        list_->setCurrentItem(list_->topLevelItem(qBound(0, keep, int(rows_.size()) - 1)));
    else
        show_current();
}

// Compares the text now at the stored position with the text recorded at the check. The text alone
// is compared, so this holds for an unchanged position, not for a slip that has moved.
bool ProofPanel::still_there(const Row& row) const
{
    QTextCursor cursor(document_->document());
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less: 10 letters give 11 and position 10. Both ends are limited to it in case the text has
    // become shorter.
    cursor.setPosition(qMin(row.from, document_->document()->characterCount() - 1));
    cursor.setPosition(qMin(row.from + int(row.text.size()), document_->document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    return cursor.selectedText() == row.text;
}

void ProofPanel::show_current()
{
    variants_->clear();
    const int index = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
    // Enabled again below only when there is a variant to apply.
    fix_->setEnabled(false);
    if (index < 0 || index >= int(rows_.size()))
        return;
    const Row& row = rows_[index];
    if (row.slip.kind == SlipKind::Spelling) {
        const QStringList suggestions = proofreading_.proofreader().suggestions(row.text);
        variants_->addItems(suggestions);
        // Writes the first suggestion into the row too, as the check may have run out of time
        // before reaching it; without suggestions the cell is left empty.
        list_->currentItem()->setText(3, suggestions.value(0));
    } else {
        variants_->addItem(rule_variant(row.slip));
    }
    if (variants_->count() > 0) {
        variants_->setCurrentRow(0);
        fix_->setEnabled(true);
    }
    // For a slip that is out of place the variants stay on show, but the editor's selection is
    // left alone, since it would mark the wrong text.
    if (!still_there(row))
        return;
    QTextCursor cursor(document_->document());
    cursor.setPosition(row.from);
    cursor.setPosition(row.from + int(row.text.size()), QTextCursor::KeepAnchor);
    document_->setTextCursor(cursor);
    document_->ensureCursorVisible();
}

void ProofPanel::fix_current()
{
    const int index = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
    if (index < 0 || index >= int(rows_.size()) || variants_->currentRow() < 0)
        return;
    const Row& row = rows_[index];
    // The doctor may have written on meanwhile: a slip no longer where it was is looked for again.
    if (!still_there(row)) {
        check_again();
        return;
    }
    // A spelling slip takes the variant picked in the list. For a rule the list shows only a
    // caption, so the replacement comes from the slip itself.
    const QString text = row.slip.kind == SlipKind::Spelling ? variants_->currentItem()->text() : row.slip.replacement;
    replace_pieces_as_one_step(document_->document(), {{row.from, row.from + int(row.text.size()), text}});
    // Replaces rows_, so the row reference above must not be used after this call.
    check_again();
}

void ProofPanel::fix_all()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Proofreader& proofreader = proofreading_.proofreader();
    // The document is not touched inside the loop: pieces hold positions in the unchanged text and
    // are handed over together, so no replacement upsets the positions gathered for the next.
    std::vector<DocumentReplacement> pieces;
    for (QTextBlock block = document_->document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        const std::vector<Slip> slips = proofreader.slips_in_line(line);
        if (slips.empty())
            continue;
        QString fixed = line;
        // Goes from the last slip to the first, so a correction of another length does not shift
        // those still to come. With slips at 2 and 10, the one at 10 is replaced first and 2 stays
        // right.
        for (auto it = slips.crbegin(); it != slips.crend(); ++it) {
            if (it->kind != SlipKind::Spelling)
                continue;
            // An empty answer means no correction is certain enough; the word stays as written and
            // is listed again by the check at the end.
            const QString correction = proofreader.sure_correction(line.mid(it->span.start, it->span.length));
            if (!correction.isEmpty())
                fixed.replace(it->span.start, it->span.length, correction);
        }
        // Typography is mended after spelling and on the whole line, because the corrections may
        // have moved the spans found earlier.
        fixed = tidy_line(fixed);
        // An unchanged line gives no piece. The range covers the line's text without its paragraph
        // separator, so lines are never joined.
        if (fixed != line)
            pieces.push_back({block.position(), block.position() + int(line.size()), fixed});
    }
    replace_pieces_as_one_step(document_->document(), std::move(pieces));
    QApplication::restoreOverrideCursor();
    check_again();
}

} // namespace kovir
