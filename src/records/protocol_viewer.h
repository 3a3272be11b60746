#pragma once

#include "widgets/modal_dialog.h"

#include <QStringList>

class QTextEdit;

namespace kovir {

// What res shows: an empty first line, then every line of the file, each followed by CR LF.
QString viewer_text(const QStringList& lines);

// res: a protocol file or the journal, read only, filling the whole window.
class ProtocolViewer : public ModalDialog {
    Q_OBJECT
public:
    ProtocolViewer(const QString& caption, const QStringList& lines, QWidget* parent = nullptr);

    QString text() const { return text_; } // CR LF, as built

private:
    QTextEdit* viewer_ = nullptr; // Text1
    QString text_;
};

} // namespace kovir
