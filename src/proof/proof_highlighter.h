#pragma once

#include "proof/words.h"

#include <QPointer>
#include <QSyntaxHighlighter>

class QPlainTextEdit;

namespace kovir {

class Proofreader;

// Underlines the slips of each block as it is shown or changed: a red wave under a misspelt word,
// a blue dotted line under a typography slip. It changes neither the text nor the undo history.
// The word the doctor is typing is let be until the cursor leaves it: a word half typed is no
// slip, and an underline that came and went with every key would lay the line out twice a key.
class ProofHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    ProofHighlighter(QPlainTextEdit* edit, Proofreader& proofreader);

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cursor_moved();

    QPointer<QPlainTextEdit> edit_;
    Proofreader& proofreader_;
    bool key_typed_ = false; // a key is being typed into the edit, in this turn of the event loop
    int typed_block_ = -1; // the block of the word let be, -1 for none
    TextSpan typed_word_;
};

} // namespace kovir
