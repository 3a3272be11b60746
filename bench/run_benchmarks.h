#pragma once

// What every benchmark program does around its own benchmarks.

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace kovir::bench {

// Widgets and fonts need Qt's GUI library, not a screen; a platform chosen from outside is kept.
inline void without_screen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks registered so far as the command line chooses; 1 on an argument it does not
// know, so a mistyped filter never passes for a run.
inline int run_registered(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kovir::bench

// The main() of a benchmark program, as BENCHMARK_MAIN() but inside a Qt application: App is
// QCoreApplication, or QApplication for benchmarks that need widgets or fonts.
#define KOVIR_BENCHMARK_MAIN(App)                                                                                       \
    int main(int argc, char** argv)                                                                                     \
    {                                                                                                                   \
        kovir::bench::without_screen();                                                                                 \
        App app(argc, argv);                                                                                            \
        return kovir::bench::run_registered(argc, argv);                                                                \
    }
