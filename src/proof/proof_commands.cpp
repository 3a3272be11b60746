#include "proof/proof_commands.h"

#include "app/command_registry.h"
#include "app/main_window.h"
#include "app/product.h"
#include "proof/proof_panel.h"
#include "proof/proofreading.h"
#include "proof/tidied_append.h"
#include "store/settings_store.h"
#include "store/store_layout.h"
#include "widgets/first_paint.h"
#include "widgets/messages.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace kovir {

namespace {

const QString kOn = QStringLiteral("1");
constexpr int kDictionaryDelayMs = 300;

void open_panel(QPointer<ProofPanel>& panel, Proofreading& proofreading, MainWindow& window)
{
    if (!panel) {
        panel = new ProofPanel(proofreading, window.document_edit(), &window);
        // Beside the window where the screen has room, so the slip shown stays in sight.
        const QRect frame = window.frameGeometry();
        const QRect screen = window.screen()->availableGeometry();
        const int left = qMin(frame.right() + 8, screen.right() - panel->width());
        panel->move(qMax(screen.left(), left), frame.top());
    }
    panel->check_again();
    panel->show();
    panel->raise();
    panel->activateWindow();
}

} // namespace

Proofreading* install_proofreading(CommandRegistry& commands, MainWindow& window)
{
    AppContext& context = window.context();
    auto* proofreading = new Proofreading(context.doc_dir(), context.current, QString::fromLatin1(kMedicalWordsResource),
                                          &window, &window);
    // Reading the dictionary keeps a core busy for a tenth of a second, and a run that ends meanwhile
    // waits for it: it starts once the window is shown and the first moments after are over.
    after_first_paint(
        window, [proofreading] { QTimer::singleShot(kDictionaryDelayMs, proofreading, &Proofreading::start_loading); });
    proofreading->attach(window.document_edit());
    proofreading->attach_composition_boxes();

    auto panel = std::make_shared<QPointer<ProofPanel>>();
    commands.bind(CommandId::CheckText, [panel, proofreading, &window] { open_panel(*panel, *proofreading, window); });

    SettingsStore& store = context.store;
    QAction* item = window.menu_item(CommandId::TidyAppends);
    auto apply = [&window, item](bool on) {
        if (item)
            item->setChecked(on);
        window.set_append_step(on ? MainWindow::AppendStep(append_tidied_as_one_step) : MainWindow::AppendStep());
    };
    apply(store.get_setting(layout::kSettings, layout::kTidyAppends) == kOn);
    commands.bind(CommandId::TidyAppends, [&store, &window, apply] {
        const bool on = store.get_setting(layout::kSettings, layout::kTidyAppends) != kOn;
        store.save_setting(layout::kSettings, layout::kTidyAppends, on ? kOn : QStringLiteral("0"));
        apply(on);
        if (!store.sync())
            show_message(&window, store_write_error_text(store), product_caption());
    });
    return proofreading;
}

} // namespace kovir
