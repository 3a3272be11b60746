#include "proof/proof_highlighter.h"

#include "proof/proofreader.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace kovir {

namespace {

QTextCharFormat underline(QTextCharFormat::UnderlineStyle style, const QColor& color)
{
    QTextCharFormat format;
    format.setUnderlineStyle(style);
    format.setUnderlineColor(color);
    return format;
}

bool touches(const TextSpan& span, qsizetype at)
{
    return at >= span.start && at <= span.start + span.length;
}

} // namespace

ProofHighlighter::ProofHighlighter(QPlainTextEdit* edit, Proofreader& proofreader)
    : QSyntaxHighlighter(edit->document()), edit_(edit), proofreader_(proofreader)
{
    connect(edit, &QPlainTextEdit::cursorPositionChanged, this, &ProofHighlighter::cursor_moved);
    edit->installEventFilter(this);
}

bool ProofHighlighter::eventFilter(QObject*, QEvent* event)
{
    // The program's own appends come from elsewhere, even while the edit has the focus.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) {
        key_typed_ = true;
        QTimer::singleShot(0, this, [this] { key_typed_ = false; });
    }
    return false;
}

void ProofHighlighter::highlightBlock(const QString& text)
{
    static const QTextCharFormat spelling = underline(QTextCharFormat::WaveUnderline, QColor(0xd0, 0x10, 0x10));
    static const QTextCharFormat typography = underline(QTextCharFormat::DotLine, QColor(0x10, 0x50, 0xe0));
    // Only where the doctor types: an append from a dialog is checked whole.
    qsizetype typing_at = -1;
    if (key_typed_ && edit_ && edit_->hasFocus()) {
        const QTextCursor cursor = edit_->textCursor();
        if (cursor.block() == currentBlock()) {
            typing_at = cursor.positionInBlock();
            key_typed_ = false; // one key, one change
        }
    }
    if (typed_block_ == currentBlock().blockNumber())
        typed_block_ = -1;
    for (const Slip& slip : proofreader_.slips_in_line(text)) {
        if (slip.kind == SlipKind::Spelling && touches(slip.span, typing_at)) {
            typed_block_ = currentBlock().blockNumber();
            typed_word_ = slip.span;
            continue;
        }
        setFormat(int(slip.span.start), int(slip.span.length), slip.kind == SlipKind::Spelling ? spelling : typography);
    }
}

void ProofHighlighter::cursor_moved()
{
    if (typed_block_ < 0 || !edit_)
        return;
    const QTextCursor cursor = edit_->textCursor();
    if (cursor.block().blockNumber() == typed_block_ && touches(typed_word_, cursor.positionInBlock()))
        return;
    const QTextBlock left = document()->findBlockByNumber(typed_block_);
    typed_block_ = -1;
    if (left.isValid())
        rehighlightBlock(left);
}

} // namespace kovir
