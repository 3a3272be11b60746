#include "app/list_sections.h"

#include "app/command_registry.h"
#include "app/phrase_vocabulary.h"
#include "app/quick_panels.h"
#include "app/shell.h"
#include "store/numbered_list.h"
#include "store/store_layout.h"
#include "widgets/press_label.h"

#include <QFrame>
#include <QListWidget>

#include <vector>

namespace kovir {

namespace {

// The sections that load their phrases into the shared list.
struct SharedSection {
    CommandId id;
    layout::ListLayout list;
    int label; // the "+" label of its editor
    QString heading;
    bool outcomes; // the fixed discharge outcomes come before the stored phrases
};

const std::vector<SharedSection>& shared_sections()
{
    static const std::vector<SharedSection> rows = {
        {CommandId::Prescriptions, layout::kPrescriptions, 3, kPrescriptionsHeading, false},
        {CommandId::Discharged, layout::kOutcomes, 4, kDischargedHeading, true},
        {CommandId::Recommendations, layout::kRecommendations, 5, kRecommendationsHeading, false},
        {CommandId::Conclusion, layout::kConclusions, 6, kConclusionHeading, false},
    };
    return rows;
}

// Label2..Label6 share one place in the phrase panel: only one of them may show.
void show_only_label(QuickPanels& panels, int shown)
{
    for (int n = 2; n <= 6; ++n)
        panels.plus_label(n)->setVisible(n == shown);
}

// The panel's own visibility flag: the main window itself need not be on screen.
bool shown(const QWidget* w)
{
    return !w->isHidden();
}

QStringList stored_phrases(Shell& shell, const layout::ListLayout& list)
{
    return NumberedList(shell.context().store, list.section, list.variant).read_main();
}

void toggle_phrase_panel(QuickPanels& window)
{
    if (window.phrase_panel_open())
        window.close_phrase_panel();
    else
        window.open_phrase_panel();
}

void toggle_complaints(QuickPanels& window)
{
    toggle_phrase_panel(window);
    if (shown(window.complaint_list()))
        return;
    window.complaint_list()->show();
    show_only_label(window, 2);
    window.shared_list()->hide();
}

void toggle_shared_section(Shell& shell, QuickPanels& window, const SharedSection& s)
{
    if (window.phrase_panel_open()) {
        window.close_phrase_panel();
        window.shared_list()->hide();
    } else {
        window.open_phrase_panel();
        window.shared_list()->show();
        window.complaint_list()->hide();
        show_only_label(window, s.label);
        // Written every time the panel opens, so each section starts on its own line.
        shell.context().document.append_to_document(QStringLiteral("\r\n") + s.heading);
    }
    // Loaded on closing too: the next opening shows this section's phrases.
    QListWidget* list2 = window.shared_list();
    list2->clear();
    if (s.outcomes)
        list2->addItems(discharge_outcomes());
    list2->addItems(stored_phrases(shell, s.list));
}

void toggle_examinations(Shell& shell, QuickPanels& window)
{
    QFrame* frame = window.examinations_panel();
    frame->setVisible(!shown(frame));
    // Rebuilt on every use, so a stored examination is listed once however often this runs.
    QListWidget* list20 = window.examination_list();
    list20->clear();
    list20->addItems(builtin_examinations());
    list20->addItems(stored_phrases(shell, layout::kExaminations));
}

void toggle_at_discharge(Shell& shell, QuickPanels& window)
{
    shell.complaint_clicks() = 0;
    QFrame* frame = window.starter_panel();
    if (shown(frame)) {
        frame->hide();
        return;
    }
    frame->show();
    shell.context().document.append_to_document(QStringLiteral("\r\n") + kAtDischargeHeading);
}

} // namespace

void show_complaint_list(QuickPanels& window)
{
    if (!window.phrase_panel_open())
        window.open_phrase_panel();
    window.complaint_list()->show();
    show_only_label(window, 2);
    window.shared_list()->hide();
}

void install_list_sections(CommandRegistry& commands, Shell& shell, QuickPanels& panels)
{
    Shell* sh = &shell;
    QuickPanels* p = &panels;
    commands.bind(CommandId::Complaints, [p] { toggle_complaints(*p); });
    commands.bind(CommandId::Examinations, [sh, p] { toggle_examinations(*sh, *p); });
    commands.bind(CommandId::AtDischarge, [sh, p] { toggle_at_discharge(*sh, *p); });
    for (const SharedSection& s : shared_sections())
        commands.bind(s.id, [sh, p, &s] { toggle_shared_section(*sh, *p, s); });
}

} // namespace kovir
