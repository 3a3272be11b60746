#include "app/phrase_panels.h"

#include "app/complaint_phrasing.h"
#include "app/current_case.h"
#include "app/list_pick.h"
#include "app/list_sections.h"
#include "app/main_window.h"
#include "app/panel_dialogs.h"
#include "app/phrase_list_editors.h"

#include <QListWidget>

namespace kovir {

namespace {

void pick_complaint(MainWindow& window, const QString& item)
{
    qint16& clicks = window.complaint_clicks();
    // Held at the top rather than wrapped round, which would bring the lead-in back.
    if (clicks < 32767)
        ++clicks;
    window.append_to_document(complaint_phrase(item, window.context().current.is_epicrisis, clicks));
}

void pick_section_starter(MainWindow& window, const QString& item)
{
    if (item == QStringLiteral("жалоб нет") || item == QStringLiteral("жалобы прежние")) {
        window.append_to_document(item + QStringLiteral(". "));
    } else if (item == QStringLiteral("жалобы на")) {
        show_complaint_list(window);
        window.context().current.is_epicrisis = false;
    } else if (item == QStringLiteral("Объективно")) {
        open_objective_status_from_panel(window);
    } else if (item == QStringLiteral("Локальный статус")) {
        open_status_localis_from_panel(window);
    } else if (item == QStringLiteral("Локальный статус прежний")) {
        window.append_to_document(item + QLatin1Char('.'));
    }
}

} // namespace

void install_phrase_panels(MainWindow& window)
{
    MainWindow* w = &window;
    on_item_picked(window.list1(), [w](const QString& t) { pick_complaint(*w, t); });
    on_item_picked(window.list2(), [w](const QString& t) { w->append_to_document(t + QStringLiteral("; ")); });
    on_item_picked(window.list3(), [w](const QString& t) { pick_section_starter(*w, t); });
    on_item_picked(window.list20(), [w](const QString& t) { open_examination_from_panel(*w, t); });

    install_list_sections(window);
    install_phrase_list_editors(window);
}

} // namespace kovir
