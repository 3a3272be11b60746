// Checking a 1 MB document, beside Hunspell's own command over the same text and the same words
// ("hunspell -l" with the medical words as its personal dictionary): the check may cost at most
// one and a half times the command. And typing into a 1 MB document with the underlines on, beside
// the same window without them: the underlines go over the changed block only.
#include "app/current_case.h"
#include "app/main_window.h"
#include "composition_root.h"
#include "proof/program_vocabulary.h"
#include "proof/proof_commands.h"
#include "proof/proofreader.h"
#include "proof/proofreading.h"
#include "proof/spell_checker.h"
#include "proof/spell_loading.h"
#include "run_benchmarks.h"
#include "run_state.h"
#include "store/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

// The program's own texts, lines of about two hundred characters, every fiftieth word misspelt
// (each one differently, as the doctor's slips are): a department's documents run together.
QString document_of(qsizetype chars)
{
    QStringList words;
    for (const QString& text : kovir::vocabulary_table_texts() + kovir::recipe_texts())
        words << text.simplified().split(u' ', Qt::SkipEmptyParts);
    QString document;
    document.reserve(chars + 512);
    qsizetype line_length = 0;
    for (qsizetype n = 0; document.size() < chars; ++n) {
        QString word = words[n % words.size()];
        if (n % 50 == 49 && word.size() > 3) {
            const qsizetype at = 1 + (n / 50) % (word.size() - 2);
            std::swap(word[at], word[at + 1]);
        }
        document += word;
        line_length += word.size() + 1;
        if (line_length > 200) {
            document += QStringLiteral("\r\n");
            line_length = 0;
        } else {
            document += QLatin1Char(' ');
        }
    }
    return document;
}

QString medical_words_file(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("medical_words.txt"));
    QFile::remove(path);
    QFile::copy(QString::fromLatin1(kovir::kMedicalWordsResource), path);
    return path;
}

struct CheckSetup {
    QTemporaryDir dir;
    QString text = document_of(1024 * 1024);
    QString text_file = dir.filePath(QStringLiteral("document.txt"));
    QString empty_file = dir.filePath(QStringLiteral("empty.txt"));
    QString words_file = medical_words_file(dir);
    std::optional<kovir::DictionaryFiles> dictionary = kovir::find_russian_dictionary();

    CheckSetup()
    {
        QFile f(text_file);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
        QFile e(empty_file);
        if (e.open(QIODevice::WriteOnly))
            e.close();
    }
};

CheckSetup& check_setup()
{
    static CheckSetup setup;
    return setup;
}

// Hunspell's command, as a user would run it over the document saved as text.
void run_hunspell(benchmark::State& state, const QString& file)
{
    CheckSetup& s = check_setup();
    const QString hunspell = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
    if (hunspell.isEmpty() || !s.dictionary) {
        state.SkipWithError("the hunspell command or hunspell-ru is not installed (scripts/setup installs them)");
        return;
    }
    const QString dictionary = s.dictionary->dic.chopped(4); // without ".dic"
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(hunspell,
                {QStringLiteral("-d"), dictionary, QStringLiteral("-p"), s.words_file, QStringLiteral("-i"),
                 QStringLiteral("UTF-8"), QStringLiteral("-l"), file});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("hunspell failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(file).size());
}

void BM_HunspellCommand(benchmark::State& state)
{
    run_hunspell(state, check_setup().text_file);
}
BENCHMARK(BM_HunspellCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the command costs before it reads a word: starting and reading its dictionaries.
void BM_HunspellCommandEmptyFile(benchmark::State& state)
{
    run_hunspell(state, check_setup().empty_file);
}
BENCHMARK(BM_HunspellCommandEmptyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The check of "Проверить текст" over the whole document, spelling and typography, each round with
// a dictionary that has answered nothing yet (read beforehand, as the program reads it at start).
void BM_CheckDocument(benchmark::State& state)
{
    CheckSetup& s = check_setup();
    const bool typography_only = state.range(0) == 0;
    std::size_t slips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kovir::Proofreader proofreader(s.dir.path());
        if (!typography_only) {
            kovir::SpellLoading loading(s.words_file);
            std::unique_ptr<kovir::SpellChecker> speller = loading.take();
            if (!speller) {
                state.SkipWithError("hunspell-ru is not installed");
                return;
            }
            proofreader.adopt_spelling(std::move(speller));
        }
        state.ResumeTiming();
        slips = proofreader.check_text(s.text).size();
    }
    state.counters["slips"] = double(slips);
    state.SetBytesProcessed(state.iterations() * s.text.toUtf8().size());
}
BENCHMARK(BM_CheckDocument)->Arg(1)->Arg(0)->ArgName("spelling")->Unit(benchmark::kMillisecond)->UseRealTime();

// The main window made and shown, with the proofreader's module (1) and without it (0): the
// dictionary is read on a thread of its own, so the start waits for nothing.
void BM_StartMainWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    kovir::SettingsStore store(dir.filePath(QStringLiteral("kovir.ini")));
    const std::vector<kovir::CommandModule> proofreading
        = {[](kovir::CommandRegistry& c, kovir::MainWindow& w, kovir::RunState&) { kovir::install_proofreading(c, w); }};
    for (auto _ : state) {
        kovir::CurrentCase current;
        kovir::RunState run_state;
        auto window = kovir::create_main_window(store, current, run_state, dir.path(),
                                                state.range(0) ? proofreading : std::vector<kovir::CommandModule>{});
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset(); // waits for the dictionary's thread: not part of the start
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartMainWindow)->Arg(0)->Arg(1)->ArgName("proofreader")->Unit(benchmark::kMillisecond);

// Typing line after line into a 1 MB document, at its end or before a line in its middle, the window
// shown and focused, with the program's underlines (1) and without them (0).
void BM_TypeInLargeDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    kovir::SettingsStore store(dir.filePath(QStringLiteral("kovir.ini")));
    kovir::CurrentCase current;
    kovir::RunState run_state;
    const std::vector<kovir::CommandModule> proofreading
        = {[](kovir::CommandRegistry& c, kovir::MainWindow& w, kovir::RunState&) { kovir::install_proofreading(c, w); }};
    auto window = kovir::create_main_window(store, current, run_state, dir.path(),
                                            state.range(0) ? proofreading : std::vector<kovir::CommandModule>{});
    window->show();
    if (auto* p = window->findChild<kovir::Proofreading*>())
        p->wait_for_spelling();
    window->set_document_text(check_setup().text);
    QPlainTextEdit* edit = window->document_edit();
    // Where the doctor writes on (the end) or mends what is written (a line in the middle).
    QTextCursor at(edit->document()->findBlockByNumber(edit->document()->blockCount() / 2));
    if (state.range(1))
        at.movePosition(QTextCursor::End);
    edit->setTextCursor(at);
    edit->centerCursor();
    QApplication::setActiveWindow(window.get());
    edit->setFocus();
    QCoreApplication::processEvents(); // the first layout
    // The underlines brought up to date after the dictionary came, as a minute into the work.
    if (auto* p = window->findChild<kovir::Proofreading*>()) {
        while (p->rechecking())
            QCoreApplication::processEvents();
    }
    // A line of some eighty letters, then Enter, as the doctor writes.
    const QString letters = QStringLiteral("лихенификация, экскориации ").repeated(3) + QLatin1Char('\n');
    qsizetype n = 0;
    for (auto _ : state) {
        const QString letter = letters.mid(n++ % letters.size(), 1);
        const bool enter = letter == QLatin1String("\n");
        QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                        enter ? QStringLiteral("\r") : letter);
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::processEvents(); // the repaint the doctor sees
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeInLargeDocument)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"underlines", "at_end"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

KOVIR_BENCHMARK_MAIN(QApplication)
