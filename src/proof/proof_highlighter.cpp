/*
 * Turns the slips the proofreader finds in a block into underline formats. Qt calls highlightBlock
 * for each block that needs it; no block state is kept, so a line is judged by its own text alone.
 */
#include "proof/proof_highlighter.h"

#include "proof/proofreader.h"

namespace kovir {

namespace {

QTextCharFormat underline(QTextCharFormat::UnderlineStyle style, const QColor& color)
{
    QTextCharFormat format;
    format.setUnderlineStyle(style);
    format.setUnderlineColor(color);
    return format;
}

} // namespace

ProofHighlighter::ProofHighlighter(QTextDocument* document, Proofreader& proofreader)
    : QSyntaxHighlighter(document), proofreader_(proofreader)
{
}

void ProofHighlighter::highlightBlock(const QString& text)
{
    // Built once and shared, as this runs for every block highlighted.
    static const QTextCharFormat spelling = underline(QTextCharFormat::WaveUnderline, QColor(0xd0, 0x10, 0x10));
    static const QTextCharFormat typography = underline(QTextCharFormat::DotLine, QColor(0x10, 0x50, 0xe0));
    // Slip positions count from the start of the line, as setFormat expects.
    for (const Slip& slip : proofreader_.slips_in_line(text)) {
        setFormat(int(slip.span.start), int(slip.span.length), slip.kind == SlipKind::Spelling ? spelling : typography);
    }
}

} // namespace kovir
