#include "composition_root.h"

#include "app/current_case.h"
#include "app/draft_recovery.h"
#include "app/draft_store.h"
#include "app/main_window.h"
#include "app/phrase_panels.h"
#include "records/patient_commands.h"
#include "records/registration_commands.h"
#include "store/settings_store.h"

#include <QApplication>

namespace kovir {

std::unique_ptr<MainWindow> create_main_window(SettingsStore& store, CurrentCase& current, const QString& program_dir)
{
    auto window = std::make_unique<MainWindow>(store, current, program_dir);
    install_phrase_panels(*window);
    install_patient_commands(*window);
    install_registration_commands(*window);
    return window;
}

int run_application(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kovir"));
    QApplication::setOrganizationName(QStringLiteral("kovir"));
    SettingsStore store;
    CurrentCase current;
    auto window = create_main_window(store, current, QCoreApplication::applicationDirPath());
    window->show();
    DraftStore drafts(DraftStore::default_folder());
    return exec_keeping_drafts(*window, drafts);
}

} // namespace kovir
