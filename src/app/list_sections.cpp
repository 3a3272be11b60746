#include "app/list_sections.h"

#include "app/main_window.h"
#include "app/phrase_vocabulary.h"
#include "app/press_label.h"
#include "store/numbered_list.h"

#include <QFrame>
#include <QListWidget>

#include <vector>

namespace kovir {

namespace {

// The sections that load their phrases into the shared list.
struct SharedSection {
    CommandId id;
    QString section;
    int label;        // the "+" label of its editor
    QString heading;
    bool outcomes;    // the fixed discharge outcomes come before the stored phrases
};

const std::vector<SharedSection>& shared_sections()
{
    static const std::vector<SharedSection> rows = {
        {CommandId::Prescriptions, QStringLiteral("db2"), 3, QStringLiteral("Назначения: "), false},
        {CommandId::Discharged, QStringLiteral("db3"), 4, QStringLiteral("Выписан "), true},
        {CommandId::Recommendations, QStringLiteral("db4"), 5, QStringLiteral("Рекомендации: "), false},
        {CommandId::Conclusion, QStringLiteral("db5"), 6, QStringLiteral("Заключение: "), false},
    };
    return rows;
}

// Label2..Label6 share one place in the phrase panel: only one of them may show.
void show_only_label(MainWindow& window, int shown)
{
    for (int n = 2; n <= 6; ++n)
        window.plus_label(n)->setVisible(n == shown);
}

// The panel's own visibility flag: the main window itself need not be on screen.
bool shown(const QWidget* w)
{
    return !w->isHidden();
}

QStringList stored_phrases(MainWindow& window, const QString& section)
{
    return NumberedList(window.context().store, section, ListVariant::Obs).read_main();
}

void toggle_phrase_panel(MainWindow& window)
{
    if (window.phrase_panel_open())
        window.close_phrase_panel();
    else
        window.open_phrase_panel();
}

void toggle_complaints(MainWindow& window)
{
    toggle_phrase_panel(window);
    if (shown(window.list1()))
        return;
    window.list1()->show();
    show_only_label(window, 2);
    window.list2()->hide();
}

void toggle_shared_section(MainWindow& window, const SharedSection& s)
{
    if (window.phrase_panel_open()) {
        window.close_phrase_panel();
        window.list2()->hide();
    } else {
        window.open_phrase_panel();
        window.list2()->show();
        window.list1()->hide();
        show_only_label(window, s.label);
        // Written every time the panel opens, so each section starts on its own line.
        window.append_to_document(QStringLiteral("\r\n") + s.heading);
    }
    // Loaded on closing too: the next opening shows this section's phrases.
    QListWidget* list2 = window.list2();
    list2->clear();
    if (s.outcomes)
        list2->addItems(discharge_outcomes());
    list2->addItems(stored_phrases(window, s.section));
}

void toggle_examinations(MainWindow& window)
{
    QFrame* frame = window.frame1();
    frame->setVisible(!shown(frame));
    // Rebuilt on every use, so a stored examination is listed once however often this runs.
    QListWidget* list20 = window.list20();
    list20->clear();
    list20->addItems(builtin_examinations());
    list20->addItems(stored_phrases(window, QStringLiteral("db")));
}

void toggle_at_discharge(MainWindow& window)
{
    window.complaint_clicks() = 0;
    QFrame* frame = window.frame3();
    if (shown(frame)) {
        frame->hide();
        return;
    }
    frame->show();
    window.append_to_document(QStringLiteral("\r\nПри выписке: "));
}

} // namespace

void show_complaint_list(MainWindow& window)
{
    if (!window.phrase_panel_open())
        window.open_phrase_panel();
    window.list1()->show();
    show_only_label(window, 2);
    window.list2()->hide();
}

void install_list_sections(MainWindow& window)
{
    MainWindow* w = &window;
    window.set_command_handler(CommandId::Complaints, [w] { toggle_complaints(*w); });
    window.set_command_handler(CommandId::Examinations, [w] { toggle_examinations(*w); });
    window.set_command_handler(CommandId::AtDischarge, [w] { toggle_at_discharge(*w); });
    for (const SharedSection& s : shared_sections())
        window.set_command_handler(s.id, [w, &s] { toggle_shared_section(*w, s); });
}

} // namespace kovir
