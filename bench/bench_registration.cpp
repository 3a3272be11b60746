// The archive search over a large protocol folder against a plain listing of it, and one
// registration against a large journal and an empty one: appending never reads the journal.
#include "app/app_context.h"
#include "app/current_case.h"
#include "app/document.h"
#include "records/protocol_search.h"
#include "records/registration.h"
#include "run_benchmarks.h"
#include "store/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// With fourteen surnames taken in turn, every fourteenth file matches kTyped: i = 0, 14, 28 and so
// on up to 99988, which makes 7143 names to find among the 100,000.
constexpr int kProtocols = 100000;
// Lower case while the file names start with a capital, so both searches have to ignore case to
// find anything.
const QString kTyped = QStringLiteral("иванов");

// One folder of protocols for the whole run: making 100,000 files takes a while.
const QString& protocol_folder()
{
    // Static and declared before folder, because the lambda below fills it on the first call; the
    // files then stay until the program exits, when the directory removes itself.
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QStringList surnames = {"Иванов",  "Петров",   "Сидоров", "Кузнецов", "Смирнов", "Попов",  "Васильев",
                                      "Соколов", "Михайлов", "Новиков", "Фёдоров",  "Морозов", "Волков", "Алексеев"};
        const QString path = dir.filePath(QStringLiteral("Прот"));
        QDir().mkpath(path);
        for (int i = 0; i < kProtocols; ++i) {
            // The number i keeps the names distinct although surnames and dates repeat. Multiples
            // of three get the ending "а": i = 0 gives "Иванова 0 И.И. 01_01_2010.txt", i = 14
            // gives "Иванов 14 И.И. 15_03_2010.txt". Both begin with the typed text and count as
            // matches.
            const QString name = surnames.at(i % surnames.size()) + (i % 3 ? QString() : QStringLiteral("а"))
                + QStringLiteral(" %1 И.И. %2_%3_20%4.txt")
                      .arg(i)
                      .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                      .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                      .arg(10 + i % 14);
            QFile f(QDir(path).filePath(name));
            if (!f.open(QIODevice::WriteOnly) || f.write("x\r\n") != 3)
                std::abort();
        }
        return path;
    }();
    return folder;
}

// The pattern is anchored at the start of the name and ignores case, as QDir does unless told
// otherwise. The sort order matters too, since main compares this list with the search's result
// element by element.
QStringList plain_listing(const QString& folder)
{
    return QDir(folder).entryList({kTyped + QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase);
}

void BM_PlainListing(benchmark::State& state)
{
    const QString& folder = protocol_folder();
    qsizetype found = 0;
    for (auto _ : state) {
        const QStringList names = plain_listing(folder);
        found = names.size();
        benchmark::DoNotOptimize(names);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_PlainListing)->Unit(benchmark::kMillisecond);

void BM_ArchiveSearch(benchmark::State& state)
{
    const QString& folder = protocol_folder();
    qsizetype found = 0;
    for (auto _ : state) {
        const QStringList names = kovir::find_protocols(folder, kTyped);
        found = names.size();
        benchmark::DoNotOptimize(names);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_ArchiveSearch)->Unit(benchmark::kMillisecond);

// The argument is the journal's starting size in bytes. Everything up to the loop is preparation
// and stays outside the timing.
void BM_Register(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Док/Прот"));
    kovir::SettingsStore store(dir.filePath(QStringLiteral("kovir.ini")));
    kovir::CurrentCase current;
    current.patient_name = QStringLiteral("Иванов Иван Иванович");
    current.diagnosis = QStringLiteral("Псориаз вульгарный");
    kovir::TextDocument document;
    for (int i = 0; i < 200; ++i)
        document.append_to_document(
            QStringLiteral("Поступил(а)с жалобами на зуд кожи, высыпания на коже туловища.\r\n"));
    kovir::AppContext context{store, current, document, dir.path()};
    const QString journal = context.journal_path();
    const qint64 journal_bytes = state.range(0);
    {
        QFile f(journal);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(0))
            std::abort();
        const QByteArray line = QByteArray(120, 'x') + "\r\n";
        QByteArray chunk;
        while (chunk.size() < 1 << 20)
            chunk += line;
        // Whole chunks only, so the size is rounded up: a chunk is 8595 lines of 122 bytes,
        // 1,048,590 bytes, and fifty of them pass 50 MB by 700 bytes. For 0 nothing is written and
        // the journal stays empty.
        for (qint64 written = 0; written < journal_bytes; written += chunk.size())
            f.write(chunk);
        // A real journal sits on the disk already: 50 MB still in the page cache would make the
        // first flush of a registration pay for writing all of it.
        if (!f.flush() || ::fdatasync(f.handle()) != 0)
            std::abort();
    }
    for (auto _ : state) {
        // Emptied before each round, with the clock stopped, so that no round finds the lines of
        // the one before. The large journal is left to grow, as a few more lines hardly change its
        // size.
        if (journal_bytes == 0) {
            state.PauseTiming();
            QFile::resize(journal, 0);
            state.ResumeTiming();
        }
        if (!kovir::write_registration(context).ok)
            state.SkipWithError("registration failed");
    }
    // The size asked for, not the size after the rounds: 0 or 50.
    state.counters["journal_MB"] = double(journal_bytes) / (1 << 20);
}
BENCHMARK(BM_Register)->Arg(0)->Arg(50LL << 20)->Unit(benchmark::kMillisecond);

} // namespace

// The check calls protocol_folder() first, so the files are made before any benchmark is timed.
// Lists that differ in a name or only in order end the run with exit code 1 and no measurements.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Both searches must find the same names, or the comparison means nothing.
    if (kovir::find_protocols(protocol_folder(), kTyped) != plain_listing(protocol_folder())) {
        std::fprintf(stderr, "the archive search and the plain listing disagree\n");
        return 1;
    }
    return kovir::bench::run_registered(argc, argv);
}
