#pragma once

#include <QSyntaxHighlighter>

namespace kovir {

class Proofreader;

// Underlines the slips of each block as it is shown or changed: a red wave under a misspelt word,
// a blue dotted line under a typography slip. It changes neither the text nor the undo history.
class ProofHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    ProofHighlighter(QTextDocument* document, Proofreader& proofreader);

protected:
    void highlightBlock(const QString& text) override;

private:
    Proofreader& proofreader_;
};

} // namespace kovir
