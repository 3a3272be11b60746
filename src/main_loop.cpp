#include "main_loop.h"

#include "app/draft_recovery.h"
#include "app/draft_store.h"
#include "app/main_window.h"
#include "widgets/first_paint.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace kovir {

int exec_keeping_drafts(MainWindow& window, DraftStore& store, int interval_ms)
{
    AppContext& context = window.context();
    DraftKeeper keeper(store, context.document, context.current, window.document_edit()->document(), &window,
                       interval_ms);
    // The draft's lock is synced to the disk and the scan reads a folder: neither need hold back
    // the window.
    after_first_paint(window, [&] {
        keeper.start();
        offer_left_drafts(&window, store, context.document, context.current);
    });
    const int code = QApplication::exec();
    // "Выход" ends at once with no question, so unregistered text would be lost but for its draft.
    if (window.left_by_exit() && keeper.holds_unregistered_text())
        keeper.leave_draft();
    else
        keeper.finish();
    return code;
}

} // namespace kovir
