// Appending one sentence must cost the same whatever the size of the document.
#include "app/current_case.h"
#include "app/main_window.h"
#include "store/settings_store.h"

#include <QApplication>
#include <QTemporaryDir>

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
    const QString sentence = QStringLiteral(" высыпания на коже туловища и конечностей, шелушение, зуд;  ");
    for (auto _ : state) {
        state.PauseTiming();
        window.set_document_text(document_of(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            window.append_to_document(sentence);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AppendSentence)->Arg(10 * 1024)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
