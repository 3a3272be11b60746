/*
 * Joins the given lines into one text and shows it in a read-only window. text_ keeps the CR LF
 * form, while the widget gets a converted copy.
 */
#include "records/protocol_viewer.h"

#include "widgets/messages.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace kovir {

// Every line is closed by CR LF and one more comes first: "a" and "b" give CR LF, "a", CR LF, "b",
// CR LF. An empty list still gives one CR LF.
QString viewer_text(const QStringList& lines)
{
    QString text = QStringLiteral("\r\n");
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

ProtocolViewer::ProtocolViewer(const QString& caption, const QStringList& lines, QWidget* parent)
    : ModalDialog(QStringLiteral("res"), caption, parent), text_(viewer_text(lines))
{
    viewer_ = new QTextEdit(this);
    viewer_->setObjectName(QStringLiteral("Text1"));
    viewer_->setReadOnly(true);
    viewer_->setAcceptRichText(false);
    viewer_->setFont(QFont(QStringLiteral("Times New Roman"), 12));
    // The widget keeps its own line breaks; CR LF would show the CR.
    viewer_->setPlainText(QString(text_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_);
    resize(720, 520);
}

} // namespace kovir
