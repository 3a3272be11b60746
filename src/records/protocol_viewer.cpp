#include "records/protocol_viewer.h"

#include "app/messages.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace kovir {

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
    : QDialog(parent), text_(viewer_text(lines))
{
    setObjectName(QStringLiteral("res"));
    setWindowTitle(caption);
    setModal(true);

    text1_ = new QTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setAcceptRichText(false);
    text1_->setFont(QFont(QStringLiteral("Times New Roman"), 12));
    // The widget keeps its own line breaks; CR LF would show the CR.
    text1_->setPlainText(QString(text_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text1_);
    resize(720, 520);
}

void ProtocolViewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    center_on_screen(this);
}

} // namespace kovir
