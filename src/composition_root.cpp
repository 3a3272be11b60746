#include "composition_root.h"

#include "app/current_case.h"
#include "app/main_window.h"
#include "app/messages.h"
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
    const std::optional<QString> store_damage = store.prepare_at_start(); // before anything reads it
    CurrentCase current;
    auto window = create_main_window(store, current, QCoreApplication::applicationDirPath());
    window->show();
    if (store_damage)
        show_message(window.get(), *store_damage, QStringLiteral("Ковирон 2.1"));
    return app.exec();
}

} // namespace kovir
