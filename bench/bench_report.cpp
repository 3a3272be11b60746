// The department report over a 50 MB journal against reading the same file and splitting it into
// lines: the report may cost at most twice as much. A second folder, where every tenth entry has
// its protocol, shows what reading the protocols' code lines adds.
#include "icd10/catalog.h"
#include "records/text_file.h"
#include "reports/department_report.h"
#include "reports/journal_reading.h"
#include "run_benchmarks.h"
#include "support/journal_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// 50 × 2^20 = 52,428,800 bytes, the size make_fixture aims at; the 64-bit type leaves room for its
// multiplication by 1000.
constexpr qint64 kJournalBytes = 50LL << 20;

// Owns the temporary folder, which is deleted with the fixture. Both paths are derived from it, so
// write_generated must lay the files out under these same names.
struct Fixture {
    QTemporaryDir dir;
    kovir::test::GeneratedJournal generated;
    QString journal() const { return dir.filePath(QStringLiteral("Док/Журнал.txt")); }
    QString protocols() const { return dir.filePath(QStringLiteral("Док/Прот")); }
};

// About 200 bytes an entry: enough entries for 50 MB.
std::unique_ptr<Fixture> make_fixture(int protocol_every)
{
    auto fixture = std::make_unique<Fixture>();
    const kovir::test::GeneratedJournal probe = kovir::test::generate_journal(1000, 0, 0);
    // The probe gives the mean entry size. If its 1000 entries take 200,000 bytes, this is
    // 52,428,800 × 1000 / 200,000 = 262,144 entries. The product exceeds 32 bits, so only the
    // quotient is narrowed to int.
    const int entries = int(kJournalBytes * 1000 / probe.journal.size());
    fixture->generated = kovir::test::generate_journal(entries, protocol_every, 997);
    if (!kovir::test::write_generated(fixture->generated, fixture->dir.path()))
        std::abort();
    return fixture;
}

const Fixture& journal_alone()
{
    // Made on the first call and kept until the program exits, so repeated runs of a benchmark
    // share one journal. Callers fetch it before their timed loop, which keeps its making out of
    // the figures.
    static const std::unique_ptr<Fixture> fixture = make_fixture(0);
    return *fixture;
}

const Fixture& journal_with_protocols()
{
    // Kept apart from the other fixture, so both folders can exist in one run. With 262,144
    // entries, one protocol for every tenth is about 26,214 files.
    static const std::unique_ptr<Fixture> fixture = make_fixture(10);
    return *fixture;
}

const std::shared_ptr<const kovir::icd10::Directory>& directory()
{
    // Loaded once, by main() before any benchmark runs, so the loading is never timed. A failed
    // load stays null, which main() turns into an early exit.
    static const auto loaded
        = kovir::icd10::load_directory(QString::fromUtf16(kovir::icd10::kDirectoryResource)).directory;
    return loaded;
}

// The program's own reading of a text file: decoded from Windows-1251 and split at CR LF.
void BM_ReadLinesAsText(benchmark::State& state)
{
    const Fixture& fixture = journal_alone();
    qsizetype lines = 0;
    for (auto _ : state) {
        const std::optional<QStringList> read = kovir::read_lines(fixture.journal(), nullptr);
        // A failed reading does not stop the run here; it shows as a "lines" counter of 0.
        lines = read ? read->size() : 0;
        benchmark::DoNotOptimize(read);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ReadLinesAsText)->Unit(benchmark::kMillisecond);

// The bytes read whole and split into lines, undecoded.
void BM_ReadAndSplitBytes(benchmark::State& state)
{
    const Fixture& fixture = journal_alone();
    qsizetype lines = 0;
    for (auto _ : state) {
        QFile file(fixture.journal());
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        // Splitting at LF leaves the CR on each piece and adds an empty piece after a final line
        // end: "a\r\nb\r\n" gives 3 pieces, where read_and_split counts 2.
        const QList<QByteArray> split = file.readAll().split('\n');
        lines = split.size();
        benchmark::DoNotOptimize(split);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ReadAndSplitBytes)->Unit(benchmark::kMillisecond);

// The least a reading can do: the file in the same 1 MB pieces, its line ends found with memchr.
qint64 read_and_split(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 lines = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        // read() gives 0 at the end of the file and -1 on an error; both end the loop.
        if (got <= 0)
            break;
        const char* p = buffer.constData();
        const char* const end = p + got;
        // Searches only the bytes just read, as a short last piece leaves old bytes behind it in
        // the buffer. Stepping past each LF may bring p to end, where a zero length makes memchr
        // return null. A CR LF cut between two pieces still counts once, since only the LF is
        // looked for.
        while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))))) {
            ++lines;
            ++p;
        }
    }
    return lines;
}

void BM_ReadAndFindLineEnds(benchmark::State& state)
{
    const Fixture& fixture = journal_alone();
    qint64 lines = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lines = read_and_split(fixture.journal()));
    state.counters["lines"] = double(lines);
    state.counters["journal_MB"] = double(QFile(fixture.journal()).size()) / (1 << 20);
}
BENCHMARK(BM_ReadAndFindLineEnds)->Unit(benchmark::kMillisecond);

// Times the reading of the journal and the making of the report together, since both are inside
// the loop; the fixture decides whether there are protocols to read.
void report(benchmark::State& state, const Fixture& fixture)
{
    // Never set, so no reading is cut short by it.
    std::atomic<bool> cancel = false;
    qint64 stays = 0;
    for (auto _ : state) {
        const kovir::JournalReading reading = kovir::read_department_journal(
            fixture.journal(), fixture.protocols(), directory(), kovir::test::generated_reading_day(), {}, cancel);
        // The period runs from the generator's first day to its last, so it follows whatever span
        // the fixture was made with.
        const kovir::DepartmentReport result = kovir::department_report(
            reading.contents, directory().get(), fixture.generated.first_day, fixture.generated.last_day);
        stays = qint64(reading.contents.stays.size());
        benchmark::DoNotOptimize(result);
    }
    state.counters["stays"] = double(stays);
    // Taken from the generated data, not from the reading: it tells how many protocols the folder
    // was given.
    state.counters["protocols"] = double(fixture.generated.protocols.size());
}

void BM_DepartmentReport(benchmark::State& state)
{
    report(state, journal_alone());
}
BENCHMARK(BM_DepartmentReport)->Unit(benchmark::kMillisecond);

void BM_DepartmentReportWithProtocols(benchmark::State& state)
{
    report(state, journal_with_protocols());
}
BENCHMARK(BM_DepartmentReportWithProtocols)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Checked before any benchmark, because report() passes the directory on without testing it
    // for null.
    if (!directory()) {
        std::fprintf(stderr, "the ICD-10 directory did not load\n");
        return 1;
    }
    return kovir::bench::run_registered(argc, argv);
}
