#pragma once

#include <QPlainTextEdit>

namespace kovir {

// A multi-line plain text box: a pasted vertical tab or form feed becomes a line break rather than
// an invisible character that glues two words, and Ctrl+Y redoes as well as Ctrl+Shift+Z.
class PlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kovir
