// The yardstick of the start-up benchmark: the smallest main window that shows a text, a menu and a
// status bar, ended as soon as it has painted once.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

#include <cstdlib>

namespace {

class QuitAfterPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, QCoreApplication::instance(), [] { std::_Exit(0); });
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QPlainTextEdit);
    window.menuBar()->addMenu(QStringLiteral("Протокол"));
    window.statusBar()->showMessage(QStringLiteral("Готово"));
    QuitAfterPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
