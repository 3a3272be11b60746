/*
 * Takes the document's last line, tidies it joined with the new text, and puts the result in its
 * place through one replace_pieces_as_one_step call.
 */
#include "proof/tidied_append.h"

#include "app/document_steps.h"
#include "proof/typography.h"

#include <QTextBlock>
#include <QTextDocument>

namespace kovir {

void append_tidied_as_one_step(QTextDocument* document, const QString& text)
{
    const QTextBlock last = document->lastBlock();
    const QString tail = last.text();
    const int from = last.position();
    replace_pieces_as_one_step(document, {{from, from + int(tail.size()), tidy_text(tail + text, false)}});
}

} // namespace kovir
