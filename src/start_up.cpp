/*
 * Settles at start which data folder a run uses, reports on that choice, and can end the process
 * after the first paint for timing. prepare_start gathers the candidates and records the outcome
 * in a StartUp, which report_start_check then turns into output and an exit code. Problems travel
 * as texts in that struct, so the caller decides whether to go on.
 */
#include "start_up.h"

#include "store/settings_store.h"
#include "store/store_layout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace kovir {

StartUp prepare_start(const QStringList& arguments, const SettingsStore& store)
{
    StartUp start;
    start.options = parse_start_options(arguments);
    // A bad command line is printed but does not stop the start; the error stays in options for
    // report_start_check.
    if (!start.options.error.isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(start.options.error));
    const QString program_dir = QCoreApplication::applicationDirPath();
    const bool portable = program_folder_is_portable(program_dir);
    start.data = choose_data_folder({
        .command_line = start.options.data_dir,
        .setting = store.get_setting(layout::kSettings, layout::kDataDir),
        .program_dir = program_dir,
        .program_dir_is_portable = portable,
        .documents_dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        .working_dir = QDir::currentPath(),
        .home_dir = QDir::homePath(),
    });
    // The folder must be prepared first: the journal is looked for only in a folder that turned
    // out usable.
    start.problem = prepare_data_folder(start.data);
    start.lacks_journal = start.problem.isEmpty() && lacks_journal(start.data);
    return start;
}

int report_start_check(const StartUp& start, const QString& help_file, bool translated)
{
    const QString& help = help_file;
    // A folder at the help path does not count as a help page.
    const bool help_found = !help.isEmpty() && QFileInfo(help).isFile();
    // Three lines are printed in any case, with "-" for a missing item, so a reader can rely on
    // their order.
    std::printf("data-folder: %s\nhelp-page: %s\nqt-translations: %s\n",
                qUtf8Printable(QDir::toNativeSeparators(start.data.path)),
                help_found ? qUtf8Printable(QDir::toNativeSeparators(help)) : "-", translated ? "ru" : "-");
    if (!start.problem.isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(start.problem));
    if (start.lacks_journal)
        std::fprintf(stderr, "%s\n", qUtf8Printable(no_journal_text(start.data.path)));
    if (!help_found && !help.isEmpty())
        std::fprintf(stderr, "Файл справки %s не найден.\n", qUtf8Printable(QDir::toNativeSeparators(help)));
    if (!translated)
        std::fprintf(stderr, "Русский перевод Qt (qtbase_ru) не найден.\n");
    std::fflush(stdout);
    // ready() does not cover the command line, hence the separate test of options.error.
    return start.ready() && start.options.error.isEmpty() && help_found && translated ? 0 : 1;
}

namespace {

// Watches the whole application: its filter sees the window's paint before the window's own
// filters do, so the end is queued before any work that waits for the paint, whenever that work
// was asked for.
class QuitAfterPaint : public QObject {
public:
    // The window is the parent and so deletes the filter, which Qt then removes from the
    // application.
    explicit QuitAfterPaint(QWidget& window) : QObject(&window), window_(&window) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the paint is delivered. A zero timer fires only back in the event
        // loop, when the paint is done; _Exit then skips destructors and exit handlers.
        if (watched == window_ && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [] { std::_Exit(0); });
        // False lets the event go on to its receiver; true would swallow the paint.
        return false;
    }

private:
    QObject* window_;
};

} // namespace

void quit_after_first_paint_when_asked(QWidget& window)
{
    // A variable set to an empty string counts as unset, while any other value, even "0", turns
    // this on.
    if (!qEnvironmentVariableIsEmpty("KOVIR_QUIT_AFTER_FIRST_PAINT"))
        new QuitAfterPaint(window);
}

} // namespace kovir
