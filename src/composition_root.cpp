/*
 * Starts the program and joins its parts. run_application prepares the settings store, works out
 * the data folder, then either reports a start check or opens the window and runs the event loop.
 * The window is made in create_main_window, where each module binds its commands before the
 * unbound ones are disabled. The store, the case record and the run state are shared by reference,
 * so they are declared before the window and outlive it. Slower work is put off until after the
 * first paint.
 */
#include "composition_root.h"

#include "app/current_case.h"
#include "app/data_folder.h"
#include "app/draft_store.h"
#include "app/main_window.h"
#include "app/phrase_panels.h"
#include "app/product.h"
#include "app/russian_translations.h"
#include "help/help_commands.h"
#include "help/help_viewer.h"
#include "main_loop.h"
#include "proof/proof_commands.h"
#include "records/patient_commands.h"
#include "records/registration_commands.h"
#include "reports/report_commands.h"
#include "run_state.h"
#include "sections/anamnesis_command.h"
#include "sections/laboratory_dialogs.h"
#include "sections/status_dialogs.h"
#include "start_up.h"
#include "store/settings_store.h"
#include "widgets/first_paint.h"
#include "widgets/messages.h"
#include "wordout/docx_word_output.h"
#include "wordout/word_output_commands.h"

#include <QApplication>

namespace kovir {

// Each entry adapts one installer to the common signature and passes it just the piece of RunState
// it needs. MainWindow is given twice to install_phrase_panels because it serves as both the shell
// and the quick panels. A new part of the program is plugged in by adding a line here.
const std::vector<CommandModule>& program_modules()
{
    static const std::vector<CommandModule> modules = {
        [](CommandRegistry& c, MainWindow& w, RunState& s) { install_phrase_panels(c, w, w, s.phrase_editor_counts); },
        [](CommandRegistry& c, MainWindow& w, RunState& s) { install_patient_commands(c, w, s.doctor_count); },
        [](CommandRegistry& c, MainWindow& w, RunState& s) { install_registration_commands(c, w, s.protocol_index); },
        [](CommandRegistry& c, MainWindow& w, RunState&) { install_help_commands(c, w); },
        [](CommandRegistry& c, MainWindow& w, RunState& s) { install_anamnesis(c, w, s.anamnesis); },
        [](CommandRegistry& c, MainWindow& w, RunState&) { install_status_dialogs(c, w); },
        [](CommandRegistry& c, MainWindow& w, RunState&) { install_laboratory_dialogs(c, w); },
        [](CommandRegistry& c, MainWindow& w, RunState&) { install_word_output(c, w); },
        [](CommandRegistry& c, MainWindow& w, RunState& s) { install_report_commands(c, w, s.icd10); },
        [](CommandRegistry& c, MainWindow& w, RunState&) { install_proofreading(c, w); },
    };
    return modules;
}

// The order matters: the catalogue is set before any module is installed, and unbound commands are
// disabled only after the last module has run, or commands still to be bound would be taken for
// unused. The default arguments install all modules, allow "Док" to be made and build the panels
// at once.
std::unique_ptr<MainWindow> create_main_window(SettingsStore& store, CurrentCase& current, RunState& state,
                                               const QString& data_folder, const std::vector<CommandModule>& modules,
                                               bool make_doc_folder, QuickPanelsBuilt panels)
{
    auto window = std::make_unique<MainWindow>(store, current, data_folder, make_doc_folder);
    window->set_icd10_catalog(state.icd10);
    for (const CommandModule& install : modules)
        install(window->commands(), *window, state);
    window->set_help_page_viewer([](QWidget* parent, const QString& page) { open_help_file(parent, page); });
    // Every module has bound its commands: what is left unbound is disabled, not silently dead.
    window->disable_unbound_commands();
    // The raw pointer in the delayed call stays valid when the unique_ptr is returned, since
    // moving it does not move the window.
    if (panels == QuickPanelsBuilt::AtOnce)
        window->build_quick_panels();
    else
        after_first_paint(*window, [w = window.get()] { w->build_quick_panels(); });
    return window;
}

namespace {

// Both the start check and the real start look the page up here, so the check names the same page
// the window will use. It needs the QApplication to exist, because applicationDirPath() depends on
// it.
QString help_page()
{
    return find_help_page(QCoreApplication::applicationDirPath(), installed_data_dirs());
}

} // namespace

std::unique_ptr<MainWindow> open_main_window(SettingsStore& store, CurrentCase& current, RunState& state,
                                             const StartUp& start)
{
    // By default the folder may be made only when the start is ready. A problem leaves that value
    // as it is, while for a missing journal the doctor's answer replaces it.
    bool make_doc_folder = start.ready();
    // The messages have no parent because the window does not exist yet; it is created only after
    // they are answered. A reported problem takes precedence, so the journal question is not asked
    // as well.
    if (!start.problem.isEmpty())
        show_message(nullptr, start.problem, product_caption());
    else if (start.lacks_journal)
        make_doc_folder = ask_yes_no(nullptr, QStringLiteral("new_journal_question"),
                                     new_journal_question_text(start.data.path), product_caption());
    auto window = create_main_window(store, current, state, start.data.path, program_modules(), make_doc_folder,
                                     QuickPanelsBuilt::AfterFirstPaint);
    window->set_help_file(help_page());
    return window;
}

int run_application(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kovir"));
    QApplication::setOrganizationName(QStringLiteral("kovir"));
    QApplication::setDesktopFileName(QStringLiteral("koviron"));
    // The result is used only by the start check's report; a normal start goes on without the
    // translations.
    const bool translated = install_russian_translations(app);
    SettingsStore store;
    // Damage is kept here and shown only once the window is up, so that the message has a parent.
    const std::optional<QString> store_damage = store.prepare_at_start(); // before anything reads it
    CurrentCase current;
    RunState state;
    const StartUp start = prepare_start(QCoreApplication::arguments(), store);
    // This window is never shown: it is created with the default arguments and destroyed at the
    // end of the statement. No event loop is started, and the function's result is the report's.
    if (start.options.check_start) {
        // The check makes what a start makes unasked ("Док" in the program's or the documents folder).
        if (start.ready())
            create_main_window(store, current, state, start.data.path);
        return report_start_check(start, help_page(), translated);
    }
    auto window = open_main_window(store, current, state, start);
    quit_after_first_paint_when_asked(*window);
    // Its lock is synced to the disk: the window comes first.
    after_first_paint(*window, [&store] { store.clear_leftovers(); });
    // The word processor has long had the documents printed before the week up to now.
    after_first_paint(*window, [] { remove_old_printed_files(word_output_folder(), QDateTime::currentDateTime()); });
    // The text index is brought in step in the background from the start, so that the first
    // search need not wait for it.
    state.protocol_index = std::make_unique<ProtocolIndexKeeper>(default_index_path(), window->context().protocol_dir());
    // The keeper is made after open_main_window, so the modules were installed while its slot in
    // the state was still unset. The callback reads the slot when it runs, by which time it is
    // filled.
    after_first_paint(*window, [&state] { state.protocol_index->keep_in_step(); });
    window->show();
    if (store_damage)
        show_message(window.get(), *store_damage, product_caption());
    // Declared after the window, so it is destroyed first, once the event loop has ended.
    DraftStore drafts(DraftStore::default_folder());
    return exec_keeping_drafts(*window, drafts);
}

} // namespace kovir
