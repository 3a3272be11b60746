// One copy of the program writing a case: program folder, store file, tag and what to do once
// its draft is on disk: "wait" (to be killed), "exit" (menu "Выход"), "register-exit" (registration,
// then "Выход"), "clear-exit" ("Очистить", then "Выход") or "close" (the close box, answering the
// registration question "Нет"). Prints "draft <path>" when the draft is written.
#include "app/draft_recovery.h"
#include "app/draft_store.h"
#include "composition_root.h"
#include "draft_sample.h"
#include "main_loop.h"
#include "run_state.h"
#include "store/settings_store.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kovir"));
    QApplication::setOrganizationName(QStringLiteral("kovir"));
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const QString mode = args.at(4);
    kovir::SettingsStore store(args.at(2));
    kovir::CurrentCase current;
    kovir::RunState state;
    auto window = kovir::create_main_window(store, current, state, args.at(1));
    window->show();
    kovir::DraftStore drafts(kovir::DraftStore::default_folder());

    QTimer::singleShot(0, window.get(), [&] { kovir::test::build_sample(*window, current, args.at(3)); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, window.get(), [&] {
        if (!QFile::exists(drafts.own_path()))
            return;
        poll.stop();
        std::printf("draft %s\n", qPrintable(drafts.own_path()));
        std::fflush(stdout);
        auto menu = [&](const char* item) { window->findChild<QAction*>(QLatin1String(item))->trigger(); };
        if (mode == QLatin1String("register-exit")) {
            kovir::test::on_modal(QStringLiteral("message"), [](QWidget* box) {
                std::printf("%s\n", qPrintable(static_cast<QMessageBox*>(box)->text()));
                std::fflush(stdout);
            });
            menu("s1");
        }
        if (mode == QLatin1String("clear-exit"))
            menu("prot1");
        if (mode.endsWith(QLatin1String("exit"))) {
            menu("prot2");
        } else if (mode == QLatin1String("close")) {
            kovir::test::on_modal(QStringLiteral("reg_cansel"), [](QWidget* question) {
                std::printf("asked\n");
                std::fflush(stdout);
                question->findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
            });
            window->close();
        }
    });
    poll.start(20);
    return kovir::exec_keeping_drafts(*window, drafts, 200);
}
