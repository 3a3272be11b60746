// The ICD-10 look-up beside a plain linear scan of the same titles for the same words, and the
// directory's build beside reading and splitting its CSV.
#include "icd10/catalog.h"
#include "icd10/directory.h"
#include "icd10/title_words.h"
#include "run_benchmarks.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kovir::icd10::Directory;

// What a doctor types: two rare words, one word, a common word, two common beginnings, a single
// letter, two words of a syphilis code.
const char16_t* const kQueries[] = {u"псор обык", u"псориаз", u"дерматит", u"болезн кож", u"д", u"сифилис вторичн"};

QByteArray csv_bytes()
{
    QFile file(QString::fromUtf16(kovir::icd10::kDirectoryResource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

const Directory& directory()
{
    static const auto built = Directory::from_csv(csv_bytes(), nullptr);
    return *built;
}

void BM_Icd10Search(benchmark::State& state)
{
    const Directory& d = directory();
    const QString query = QString::fromUtf16(kQueries[state.range(0)]);
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<int> hits = d.search(query);
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = double(found);
    state.SetLabel(query.toStdString());
}
BENCHMARK(BM_Icd10Search)->DenseRange(0, std::size(kQueries) - 1)->ArgName("query")->Unit(benchmark::kMicrosecond);

// The baseline: every category's and subcategory's title, already folded, scanned in tree order
// for each word at the start of a word. Second argument 0: the whole directory, as a look-up
// without an index must; 1: stopping at the fifty a popup shows.
void BM_LinearTitleScan(benchmark::State& state)
{
    const Directory& d = directory();
    std::vector<QString> titles;
    for (const kovir::icd10::Record& r : d.records())
        if (r.is_codable())
            titles.push_back(kovir::icd10::fold_text(r.title));
    const QString query = QString::fromUtf16(kQueries[state.range(0)]);
    const std::size_t enough = state.range(1) ? std::size_t(kovir::icd10::kShownMatches) : titles.size();
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<QStringView> words;
        const QString folded = kovir::icd10::fold_text(query);
        kovir::icd10::for_each_word(folded, [&words](QStringView w) { words.push_back(w); });
        std::vector<int> hits;
        for (std::size_t t = 0; t < titles.size() && hits.size() < enough; ++t) {
            const QString& title = titles[t];
            bool all = true;
            for (const QStringView word : words) {
                bool here = false;
                for (qsizetype at = title.indexOf(word); at >= 0 && !here; at = title.indexOf(word, at + 1))
                    here = at == 0 || !title[at - 1].isLetterOrNumber();
                if (!here) {
                    all = false;
                    break;
                }
            }
            if (all)
                hits.push_back(int(t));
        }
        found = std::min(hits.size(), std::size_t(kovir::icd10::kShownMatches));
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = double(found);
    state.SetLabel(query.toStdString());
}
BENCHMARK(BM_LinearTitleScan)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kQueries) - 1, 1), {0, 1}})
    ->ArgNames({"query", "stop_at_50"})
    ->Unit(benchmark::kMicrosecond);

// Reading the compressed resource and building the directory with its index.
void BM_Icd10Build(benchmark::State& state)
{
    for (auto _ : state) {
        const auto built = Directory::from_csv(csv_bytes(), nullptr);
        benchmark::DoNotOptimize(built.get());
    }
}
BENCHMARK(BM_Icd10Build)->Unit(benchmark::kMillisecond);

// The baseline: reading the same resource as text (UTF-8 decoded, as the build reads it) and
// splitting it into lines and fields, each field a view with its quotes taken off.
template <typename Text, typename View>
std::size_t split_fields(const Text& csv, std::vector<View>& fields)
{
    const View all(csv);
    std::size_t count = 0;
    auto add = [&fields](View field) {
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = field.sliced(1, field.size() - 2);
        fields.push_back(field);
    };
    for (qsizetype line_start = 0; line_start < all.size();) {
        qsizetype line_end = all.indexOf('\n', line_start);
        if (line_end < 0)
            line_end = all.size();
        const View line = all.sliced(line_start, line_end - line_start);
        fields.clear();
        qsizetype start = 0;
        for (qsizetype at = line.indexOf(';'); at >= 0; start = at + 1, at = line.indexOf(';', start))
            add(line.sliced(start, at - start));
        add(line.sliced(start));
        count += fields.size();
        line_start = line_end + 1;
    }
    return count;
}

void BM_ReadAndSplitCsv(benchmark::State& state)
{
    std::vector<QStringView> fields;
    fields.reserve(8);
    for (auto _ : state) {
        const QString csv = QString::fromUtf8(csv_bytes());
        benchmark::DoNotOptimize(split_fields(csv, fields));
    }
}
BENCHMARK(BM_ReadAndSplitCsv)->Unit(benchmark::kMillisecond);

// A stricter baseline still: the bytes split as they are, never decoded.
void BM_ReadAndSplitCsvBytes(benchmark::State& state)
{
    std::vector<QByteArrayView> fields;
    fields.reserve(8);
    for (auto _ : state) {
        const QByteArray csv = csv_bytes();
        benchmark::DoNotOptimize(split_fields(csv, fields));
    }
}
BENCHMARK(BM_ReadAndSplitCsvBytes)->Unit(benchmark::kMillisecond);

} // namespace

KOVIR_BENCHMARK_MAIN(QCoreApplication)
