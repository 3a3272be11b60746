// The text index over an archive of 100,000 protocols, each beside its baseline:
// - one query against `grep -rlZi` of the same word over the same folder (the index built);
// - keeping in step with nothing changed against listing the folder with each file's size and
//   time (readdir and one status call per file, the least any listing with sizes and times does;
//   Qt's own listing beside it for comparison);
// - the first build against reading every file once, with the files in the page cache (as the
//   generator left them) and again with them evicted first ("cold": as after a reboot, or from a
//   network share), for both sides alike.
#include "records/text_file.h"
#include "run_benchmarks.h"
#include "support/protocol_archive.h"
#include "textsearch/protocol_index.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kProtocols = 100000;

struct Fixture {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("Док/Прот"));
    QString index_path = dir.filePath(QStringLiteral("cache/protocols.sqlite"));
};

// One archive and one built index for the whole run: making them takes a while.
Fixture& fixture()
{
    static Fixture f;
    static const bool made = [] {
        if (kovir::test::ProtocolArchive::write(f.folder, kProtocols).size() != kProtocols)
            std::abort();
        kovir::ProtocolIndex index(f.index_path, f.folder);
        if (index.keep_in_step() != kovir::PassOutcome::InStep || index.indexed_count() != kProtocols)
            return false;
        // As the program leaves it: the build's segments merged while it is idle.
        while (index.tidy_step()) {
        }
        return true;
    }();
    if (!made)
        std::abort();
    return f;
}

// grep as a doctor would run it over the folder: the word in the files' code page, in the C
// locale (faster than any UTF-8 one with bytes of another code page), names only.
int grep_folder(const QByteArray& word, const QString& folder)
{
    const QByteArray pattern = kovir::encode_cp1251(QString::fromUtf8(word));
    const QByteArray path = QFile::encodeName(folder);
    const char* argv[] = {"grep", "-rlZi", pattern.constData(), path.constData(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> env;
    static char c_locale[] = "LC_ALL=C";
    env.push_back(c_locale);
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LC_", 3) != 0 && std::strncmp(*e, "LANG", 4) != 0)
            env.push_back(*e);
    env.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "grep", &actions, nullptr, const_cast<char**>(argv), env.data()) != 0)
        return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Grep(benchmark::State& state, const char* word)
{
    const Fixture& f = fixture();
    for (auto _ : state)
        if (grep_folder(word, f.folder) > 1)
            state.SkipWithError("grep failed");
}

void BM_Query(benchmark::State& state, const char* words)
{
    const Fixture& f = fixture();
    kovir::ProtocolIndex index(f.index_path, f.folder);
    qint64 found = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        const kovir::TextSearchResult r = index.search({QString::fromUtf8(words), {}, {}, {}, kovir::kShownProtocols});
        found = r.total;
        shown = r.shown.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["found"] = double(found);
    state.counters["shown"] = double(shown);
}

void BM_ListFolder(benchmark::State& state)
{
    const Fixture& f = fixture();
    const QByteArray path = QFile::encodeName(f.folder);
    qint64 listed = 0;
    for (auto _ : state) {
        listed = 0;
        qint64 sum = 0;
        DIR* dir = ::opendir(path.constData());
        while (const dirent* e = ::readdir(dir)) {
            struct stat st { };
            if (e->d_name[0] == '.' || ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            sum += st.st_size + st.st_mtim.tv_nsec;
            ++listed;
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["files"] = double(listed);
}

void BM_ListFolderQt(benchmark::State& state)
{
    const Fixture& f = fixture();
    qint64 listed = 0;
    for (auto _ : state) {
        listed = 0;
        qint64 sum = 0;
        QDirIterator it(f.folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            sum += info.size() + info.lastModified().toMSecsSinceEpoch();
            ++listed;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["files"] = double(listed);
}

void BM_KeepInStepNoChange(benchmark::State& state)
{
    const Fixture& f = fixture();
    kovir::ProtocolIndex index(f.index_path, f.folder);
    for (auto _ : state)
        if (index.keep_in_step() != kovir::PassOutcome::InStep)
            state.SkipWithError("not in step");
    state.counters["files"] = double(index.listed_count());
}

// Drops the archive's files from the page cache, so that the next read comes from the disk.
void evict(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const int fd = ::open(QFile::encodeName(it.next()).constData(), O_RDONLY);
        if (fd >= 0) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

void BM_ReadEveryFile(benchmark::State& state, bool cold)
{
    const Fixture& f = fixture();
    qint64 bytes = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evict(f.folder);
            state.ResumeTiming();
        }
        bytes = 0;
        QDirIterator it(f.folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_FirstBuild(benchmark::State& state, bool cold)
{
    const Fixture& f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("first/protocols.sqlite"));
    qint64 indexed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* suffix : {"", "-journal"})
            QFile::remove(path + QLatin1String(suffix));
        if (cold)
            evict(f.folder);
        state.ResumeTiming();
        kovir::ProtocolIndex index(path, f.folder);
        if (index.keep_in_step() != kovir::PassOutcome::InStep)
            state.SkipWithError("build failed");
        indexed = index.indexed_count();
    }
    state.counters["files"] = double(indexed);
    state.counters["index_MB"] = double(QFileInfo(path).size()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The same word for both sides; the index's own forms beside it (any form, a phrase, a beginning).
    const std::pair<const char*, const char*> words[] = {{"метотрексат", "метотрексат"},
                                                         {"мази", "мази"},
                                                         {"мазь бетаметазон", "\"мазь бетаметазон\""},
                                                         {"псор", "псор*"},
                                                         {"пузырчатка", "пузырчатка"}};
    for (const auto& [grep_word, query] : words) {
        benchmark::RegisterBenchmark((std::string("BM_Grep/") + grep_word).c_str(), BM_Grep, grep_word)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_Query/") + query).c_str(), BM_Query, query)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // Wall time throughout: the index reads and builds on several threads, and a cold read waits.
    benchmark::RegisterBenchmark("BM_ListFolder", BM_ListFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_ListFolderQt", BM_ListFolderQt)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_KeepInStepNoChange", BM_KeepInStepNoChange)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const bool cold : {false, true}) {
        const std::string cache = cold ? "/cold" : "/warm";
        benchmark::RegisterBenchmark(("BM_ReadEveryFile" + cache).c_str(), BM_ReadEveryFile, cold)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_FirstBuild" + cache).c_str(), BM_FirstBuild, cold)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
    }
    return kovir::bench::run_registered(argc, argv);
}
