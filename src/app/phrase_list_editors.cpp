/*
 * Describes the six phrase editors as table rows and connects each to its "+" label and, where it
 * has one, its menu command. Either trigger runs the same function, which builds a modal editor
 * from the row and runs it until it is closed. The row's index also selects its item count, which
 * the caller owns and which carries over from one opening to the next.
 */
#include "app/phrase_list_editors.h"

#include "app/command_registry.h"
#include "app/phrase_list_editor.h"
#include "app/quick_panels.h"
#include "app/shell.h"
#include "widgets/press_label.h"

#include <QListWidget>

namespace kovir {

// Row order is part of the contract: the position picks the entry in PhraseEditorCounts, so a new
// row needs a larger array too.
const std::vector<PhraseListEditorRow>& phrase_list_editor_table()
{
    using C = CommandId;
    static const std::vector<PhraseListEditorRow> rows = {
        {QStringLiteral("obs_add"), QStringLiteral("Добавить-удалить  обследования"), layout::kExaminations,
         KeptList::Examinations, 1, C::EditExaminations},
        {QStringLiteral("galob_add"), QStringLiteral("Добавить-удалить жалобы"), layout::kComplaints,
         KeptList::Complaints, 2, C::EditComplaints},
        {QStringLiteral("nasnach_add"), QStringLiteral("Добавить-удалить назначения"), layout::kPrescriptions,
         KeptList::Shared, 3, C::EditPrescriptions},
        {QStringLiteral("vipis_add"), QStringLiteral("Добавить-удалить выписан"), layout::kOutcomes, KeptList::Shared, 4,
         std::nullopt},
        {QStringLiteral("rec_add"), QStringLiteral("Добавить-удалить рекомендации"), layout::kRecommendations,
         KeptList::Shared, 5, C::EditRecommendations},
        {QStringLiteral("sacluch_add"), QStringLiteral("Добавить-удалить заключения"), layout::kConclusions,
         KeptList::Shared, 6, C::EditConclusions},
    };
    return rows;
}

namespace {

// Four rows share one list. The getters build the panels if needed, so a menu command works before
// they exist.
QListWidget& kept_list(QuickPanels& panels, KeptList which)
{
    switch (which) {
    case KeptList::Examinations:
        return *panels.examination_list();
    case KeptList::Complaints:
        return *panels.complaint_list();
    case KeptList::Shared:
        break;
    }
    return *panels.shared_list();
}

void open_editor(Shell& shell, QuickPanels& panels, PhraseEditorCounts& counts, std::size_t index)
{
    const PhraseListEditorRow& row = phrase_list_editor_table().at(index);
    PhraseListEditor editor(row.name, row.caption, row.list_layout, shell.context().store,
                            kept_list(panels, row.kept_list), counts.at(index), shell.dialog_parent());
    editor.exec();
}

} // namespace

// The lambdas keep references to shell, panels and counts, so these must outlive the connections
// and bindings.
void install_phrase_list_editors(CommandRegistry& commands, Shell& shell, QuickPanels& panels,
                                 PhraseEditorCounts& counts)
{
    const auto& table = phrase_list_editor_table();
    Q_ASSERT(table.size() == counts.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PhraseListEditorRow& row = table[i];
        auto open = [&shell, &panels, &counts, i] { open_editor(shell, panels, counts, i); };
        // Deferred because plus_label() would build the panels at once. The label is also the
        // connection's context, so the connection ends with it.
        panels.when_panels_built([&panels, label = row.label, open] {
            QObject::connect(panels.plus_label(label), &PressLabel::clicked, panels.plus_label(label), open);
        });
        if (row.menu_command)
            commands.bind(*row.menu_command, open);
    }
}

} // namespace kovir
