// Appending one sentence must cost the same whatever the size of the document, and the same
// with the draft kept as without it.
#include "app/current_case.h"
#include "app/draft_keeper.h"
#include "app/draft_store.h"
#include "app/main_window.h"
#include "run_benchmarks.h"
#include "store/settings_store.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

QString document_of(qsizetype bytes)
{
    const QString line = QStringLiteral("Кожный процесс носит распространённый характер, зуд умеренный.\r\n");
    QString text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    return text;
}

void BM_AppendSentence(benchmark::State& state)
{
    QTemporaryDir dir;
    kovir::SettingsStore store(dir.filePath(QStringLiteral("kovir.ini")));
    kovir::CurrentCase current;
    kovir::MainWindow window(store, current, dir.path());
    current.patient_name = QStringLiteral("Иванова Мария Петровна");
    // Second argument 1: the draft is kept as in the program, its ticks running between appends.
    kovir::DraftStore drafts(dir.filePath(QStringLiteral("drafts")));
    std::unique_ptr<kovir::DraftKeeper> keeper;
    if (state.range(1)) {
        keeper
            = std::make_unique<kovir::DraftKeeper>(drafts, window, current, window.document_edit()->document(), &window);
        keeper->start();
    }
    const QString sentence = QStringLiteral(" высыпания на коже туловища и конечностей, шелушение, зуд;  ");
    const QString start_text = document_of(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        window.set_document_text(start_text);
        window.document_edit()->document()->clearUndoRedoStacks(); // a fresh document each round
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            window.append_to_document(sentence);
            QCoreApplication::processEvents(); // the doctor's next click: timers get their turn
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
    if (keeper)
        keeper->finish();
}
BENCHMARK(BM_AppendSentence)
    ->ArgsProduct({{10 * 1024, 100 * 1024, 1024 * 1024}, {0, 1}})
    ->ArgNames({"bytes", "draft"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

KOVIR_BENCHMARK_MAIN(QApplication)
