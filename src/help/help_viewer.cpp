/*
 * Refuses a path that is not an existing file with a message, and otherwise shows the page in a
 * modal window that lives on the stack, so the call returns only after the user closes it.
 */
#include "help/help_viewer.h"

#include "app/product.h"
#include "widgets/messages.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kovir {

bool open_help_file(QWidget* parent, const QString& path)
{
    // isFile is also false for a folder, so a folder gets the same message.
    if (!QFileInfo(path).isFile()) {
        show_message(parent, QStringLiteral("Файл справки %1 не найден.").arg(QDir::toNativeSeparators(path)),
                     QStringLiteral("Справка"));
        return false;
    }
    QDialog viewer(parent);
    viewer.setObjectName(QStringLiteral("helpViewer"));
    viewer.setWindowTitle(QStringLiteral("Справка ") + product_caption());
    auto* browser = new QTextBrowser(&viewer);
    browser->setObjectName(QStringLiteral("helpBrowser"));
    browser->setOpenExternalLinks(false);
    // The path is made absolute so that the URL does not depend on the working directory.
    browser->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    auto* layout = new QVBoxLayout(&viewer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    viewer.resize(720, 560);
    center_on_screen(&viewer);
    viewer.exec();
    return true;
}

} // namespace kovir
