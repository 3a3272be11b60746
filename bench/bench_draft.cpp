// One draft write of a 1 MB document beside a plain QSaveFile write of the document's bytes,
// and the part of a draft that runs on the user-interface thread (the snapshot).
#include "app/current_case.h"
#include "app/draft_store.h"
#include "app/main_window.h"
#include "run_benchmarks.h"
#include "store/settings_store.h"

#include <QApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString document_of(qsizetype bytes)
{
    // Cyrillic text: about two bytes of UTF-8 a character.
    const QString line = QStringLiteral("Кожный процесс носит распространённый характер, зуд умеренный.\r\n");
    QString text;
    while (text.toUtf8().size() < bytes)
        text += line.repeated(64);
    return text;
}

kovir::CurrentCase a_case()
{
    kovir::CurrentCase c;
    c.patient_name = QStringLiteral("Иванова Мария Петровна");
    c.diagnosis = QStringLiteral("Псориаз вульгарный");
    c.sick_leave_from = QDate(2006, 2, 1);
    c.attending_doctor = QStringLiteral("Петров П.П.");
    c.document_kind = kovir::DocumentKind::Epicrisis;
    return c;
}

// Second argument: 0, the document grew by a sentence since the last draft (the program's way);
// 1, every write finds a document changed at its very start and encodes all of it again.
void BM_DraftWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    kovir::DraftStore store(dir.path());
    QString error;
    if (!store.claim(&error))
        state.SkipWithError(qPrintable(error));
    const QString base = document_of(state.range(0));
    const QString other = QStringLiteral("Ж") + base.mid(1);
    const QString sentence = QStringLiteral(" зуд;  ");
    kovir::Draft draft;
    draft.document = base;
    draft.current = a_case();
    draft.saved = QDateTime::currentDateTimeUtc();
    qint64 n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(1))
            draft.document = (++n % 2) ? other : base;
        else
            draft.document += sentence;
        state.ResumeTiming();
        if (!store.write(draft, &error))
            state.SkipWithError(qPrintable(error));
    }
    state.SetBytesProcessed(state.iterations() * base.toUtf8().size());
}
BENCHMARK(BM_DraftWrite)
    ->ArgsProduct({{1024 * 1024}, {0, 1}})
    ->ArgNames({"bytes", "changed_at_start"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PlainSaveFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray bytes = document_of(state.range(0)).toUtf8();
    const QString path = dir.filePath(QStringLiteral("plain.txt"));
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError(qPrintable(file.errorString()));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainSaveFile)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a tick costs the user-interface thread before the worker takes over.
void BM_DraftSnapshot(benchmark::State& state)
{
    QTemporaryDir dir;
    kovir::SettingsStore store(dir.filePath(QStringLiteral("kovir.ini")));
    kovir::CurrentCase current = a_case();
    kovir::MainWindow window(store, current, dir.path());
    window.set_document_text(document_of(state.range(0)));
    for (auto _ : state) {
        kovir::Draft draft;
        draft.document = window.get_document_text();
        draft.current = current;
        benchmark::DoNotOptimize(draft);
    }
}
BENCHMARK(BM_DraftSnapshot)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

} // namespace

KOVIR_BENCHMARK_MAIN(QApplication)
