#pragma once

class QCoreApplication;

namespace kovir {

// Qt's own texts (context menus, standard buttons, the file dialog) in Russian whatever the system's
// locale, from Qt's installed qtbase_ru. False when that catalogue is missing.
bool install_russian_translations(QCoreApplication& app);

} // namespace kovir
