// From the start of the process to the first paint of its window: the program beside the smallest
// Qt main window (bare_main_window), each a fresh process on the offscreen platform, each run with a
// fresh home, so that no draft and no settings are there to read.
#include "run_benchmarks.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void run_to_first_paint(benchmark::State& state, const QString& program, const QStringList& extra_arguments)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KOVIR_QUIT_AFTER_FIRST_PAINT", "1");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", home.path());
        QDir().mkpath(home.filePath("Ковирон/Док/Прот")); // a data folder with its journal: nothing is asked
        QStringList arguments = extra_arguments;
        arguments.replaceInStrings("{data}", home.filePath("Ковирон"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        state.ResumeTiming();
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not end after its first paint");
            return;
        }
    }
}

void BM_BareMainWindow(benchmark::State& state)
{
    run_to_first_paint(state, QStringLiteral(KOVIR_BARE_MAIN_WINDOW), {});
}
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Program(benchmark::State& state)
{
    run_to_first_paint(state, QStringLiteral(KOVIR_PROGRAM), {QStringLiteral("--data"), QStringLiteral("{data}")});
}
BENCHMARK(BM_Program)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

KOVIR_BENCHMARK_MAIN(QCoreApplication)
