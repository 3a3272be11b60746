#include "app/phrase_list_editors.h"

#include "app/main_window.h"
#include "app/phrase_list_editor.h"
#include "app/press_label.h"

#include <QListWidget>

namespace kovir {

const std::vector<PhraseListEditorRow>& phrase_list_editor_table()
{
    using C = CommandId;
    static const std::vector<PhraseListEditorRow> rows = {
        {QStringLiteral("obs_add"), QStringLiteral("Добавить-удалить  обследования"), QStringLiteral("db"),
         KeptList::Examinations, 1, C::EditExaminations},
        {QStringLiteral("galob_add"), QStringLiteral("Добавить-удалить жалобы"), QStringLiteral("db1"),
         KeptList::Complaints, 2, C::EditComplaints},
        {QStringLiteral("nasnach_add"), QStringLiteral("Добавить-удалить назначения"), QStringLiteral("db2"),
         KeptList::Shared, 3, C::EditPrescriptions},
        {QStringLiteral("vipis_add"), QStringLiteral("Добавить-удалить выписан"), QStringLiteral("db3"),
         KeptList::Shared, 4, std::nullopt},
        {QStringLiteral("rec_add"), QStringLiteral("Добавить-удалить рекомендации"), QStringLiteral("db4"),
         KeptList::Shared, 5, C::EditRecommendations},
        {QStringLiteral("sacluch_add"), QStringLiteral("Добавить-удалить заключения"), QStringLiteral("db5"),
         KeptList::Shared, 6, C::EditConclusions},
    };
    return rows;
}

namespace {

// Each editor's count survives from one opening to the next for the whole run.
class PhraseListEditors : public QObject {
public:
    explicit PhraseListEditors(MainWindow& window)
        : QObject(&window), window_(window), counts_(phrase_list_editor_table().size(), 0)
    {
    }

    void open(std::size_t index)
    {
        const PhraseListEditorRow& row = phrase_list_editor_table().at(index);
        PhraseListEditor editor(row.name, row.caption, row.section, window_.context().store, kept_list(row.list),
                                counts_[index], &window_);
        editor.exec();
    }

private:
    QListWidget& kept_list(KeptList which) const
    {
        switch (which) {
        case KeptList::Examinations:
            return *window_.list20();
        case KeptList::Complaints:
            return *window_.list1();
        case KeptList::Shared:
            break;
        }
        return *window_.list2();
    }

    MainWindow& window_;
    std::vector<qint16> counts_;
};

} // namespace

void install_phrase_list_editors(MainWindow& window)
{
    auto* editors = new PhraseListEditors(window);
    const auto& table = phrase_list_editor_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PhraseListEditorRow& row = table[i];
        QObject::connect(window.plus_label(row.label), &PressLabel::clicked, editors, [editors, i] { editors->open(i); });
        if (row.menu_command)
            window.set_command_handler(*row.menu_command, [editors, i] { editors->open(i); });
    }
}

} // namespace kovir
