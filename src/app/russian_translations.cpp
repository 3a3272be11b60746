/*
 * Loads Qt's Russian catalogue and installs it in the application, reporting whether both steps
 * worked.
 */
#include "app/russian_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kovir {

bool install_russian_translations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app); // lives as long as the application
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // A translator that failed is freed now rather than kept until the application ends.
        delete translator;
        return false;
    }
    return true;
}

} // namespace kovir
