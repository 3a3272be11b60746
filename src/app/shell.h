#pragma once

#include "app/app_context.h"
#include "app/document.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace kovir {

class ExaminationRoutes;
namespace icd10 {
class Catalog;
}

// What the close guard did with a close of the main window.
enum class CloseGuard {
    Pass, // not its business: the window closes as usual
    TakenOver, // it asked and answered: the window closes without saving its geometry
    KeepOpen, // a registration failed: the window stays open so the document is not lost
};

// What a command module may ask of the main window, instead of the whole window and its widgets.
class Shell {
public:
    virtual ~Shell() = default;

    // The store, the case record, the document and the folder that holds "Док".
    virtual AppContext& context() = 0;
    // The parent of modal dialogs and messages.
    virtual QWidget* dialog_parent() = 0;

    virtual qint16& complaint_clicks() = 0;
    // The complaint list's entries, built-in and the doctor's own, in order.
    virtual QStringList complaint_entries() const = 0;
    virtual ExaminationRoutes& examination_routes() = 0;
    // The ICD-10 directory of the run, built the first time a dialog asks for it.
    virtual icd10::Catalog& icd10_catalog() = 0;

    // The phrase panel closed, the examinations and section-starter panels hidden.
    virtual void close_quick_panels() = 0;
    // Runs first when the main window is closed.
    virtual void set_close_guard(std::function<CloseGuard()> guard) = 0;
    // Ends the program at once, with no question and no geometry saved.
    virtual void end_program() = 0;
};

} // namespace kovir
