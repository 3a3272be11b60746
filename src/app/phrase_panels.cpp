/*
 * Turns a pick in one of the main window's lists into document text, a section dialog or an
 * examination route. The list handlers are hooked up only once the panels exist, while the list
 * sections and phrase editors are installed at once. Picking "жалобы на" opens the complaint list
 * and may change the document kind, which the complaint handler reads afresh on its next pick.
 */
#include "app/phrase_panels.h"

#include "app/command_registry.h"
#include "app/complaint_phrasing.h"
#include "app/current_case.h"
#include "app/examination_routes.h"
#include "app/list_sections.h"
#include "app/phrase_list_editors.h"
#include "app/quick_panels.h"
#include "app/shell.h"
#include "widgets/list_pick.h"

namespace kovir {

namespace {

// The counter is raised before the phrase is made, so a counter at 0 reaches complaint_phrase as
// 1.
void pick_complaint(Shell& shell, const QString& item)
{
    qint16& clicks = shell.complaint_clicks();
    // Held at the top rather than wrapped round, which would bring the lead-in back.
    if (clicks < 32767)
        ++clicks;
    shell.context().document.append_to_document(
        complaint_phrase(item, shell.context().current.document_kind == DocumentKind::Epicrisis, clicks));
}

// The two section starters that open a dialog run the same command as its menu item.
void pick_section_starter(CommandRegistry& commands, Shell& shell, QuickPanels& panels, const QString& item)
{
    Document& document = shell.context().document;
    // Items are matched by their whole text, so a spelling changed in section_starters has to
    // change here too: a text that matches no branch does nothing.
    if (item == QStringLiteral("жалоб нет") || item == QStringLiteral("жалобы прежние")) {
        document.append_to_document(item + QStringLiteral(". "));
    } else if (item == QStringLiteral("жалобы на")) {
        show_complaint_list(panels);
        // From here on the complaints get the plain lead-in, not the epicrisis one.
        if (shell.context().current.document_kind == DocumentKind::Epicrisis)
            shell.context().current.document_kind = DocumentKind::None;
    } else if (item == QStringLiteral("Объективно")) {
        commands.run(CommandId::Objective);
    } else if (item == QStringLiteral("Локальный статус")) {
        commands.run(CommandId::StatusLocalis);
    } else if (item == QStringLiteral("Локальный статус прежний")) {
        document.append_to_document(item + QLatin1Char('.'));
    }
}

} // namespace

void install_phrase_panels(CommandRegistry& commands, Shell& shell, QuickPanels& panels, PhraseEditorCounts& counts)
{
    Shell* s = &shell;
    // This callback can run after the function has returned. It keeps references to commands and
    // panels and a pointer to the shell, so all three must outlive the lists.
    panels.when_panels_built([&commands, s, &panels] {
        on_item_picked(panels.complaint_list(), [s](const QString& t) { pick_complaint(*s, t); });
        on_item_picked(panels.shared_list(),
                       [s](const QString& t) { s->context().document.append_to_document(t + QStringLiteral("; ")); });
        on_item_picked(panels.starter_list(),
                       [&commands, s, &panels](const QString& t) { pick_section_starter(commands, *s, panels, t); });
        on_item_picked(panels.examination_list(), [s](const QString& t) { s->examination_routes().open(t); });
    });

    install_list_sections(commands, shell, panels);
    install_phrase_list_editors(commands, shell, panels, counts);
}

} // namespace kovir
