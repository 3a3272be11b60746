// The print of a 1 MB document through the .docx writer, beside a plain zlib deflate of the same
// document.xml: the writer may cost at most three times the deflate.
#include "app/current_case.h"
#include "store/settings_store.h"
#include "wordout/docx_word_output.h"
#include "wordout/letterhead.h"
#include "wordout/print_document.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

namespace {

QString document_of(qsizetype chars)
{
    const QString line = QStringLiteral("Кожный процесс носит распространённый характер, зуд умеренный.\r\n");
    QString text;
    text.reserve(chars + line.size());
    while (text.size() < chars)
        text += line;
    return text;
}

struct PrintSetup {
    QTemporaryDir dir;
    kovir::SettingsStore store{dir.filePath(QStringLiteral("kovir.ini"))};
    kovir::CurrentCase current;
    QString text = document_of(1024 * 1024);

    PrintSetup()
    {
        kovir::LetterheadDraft draft;
        draft.letterhead_print = true;
        draft.rows[0].text = QStringLiteral("ГБУЗ «Кожно-венерологический диспансер»");
        draft.rows[0].bold = true;
        draft.rows[0].rule_length = QStringLiteral("40");
        draft.rows[1].text = QStringLiteral("Отделение дерматологии");
        kovir::save_letterhead(store, draft);
        current.document_kind = kovir::DocumentKind::Epicrisis;
        current.case_number = QStringLiteral("1234");
        current.attending_doctor = QStringLiteral("Петров П.П.");
        current.head_of_department = QStringLiteral("Сидоров С.С.");
    }

    kovir::DocxOutputHooks hooks()
    {
        kovir::DocxOutputHooks h;
        h.folder = dir.filePath(QStringLiteral("out"));
        h.base_name = QStringLiteral("Эпикриз");
        // Written, not opened; removed so every run writes the same name.
        h.written = [](const QString& path) { QFile::remove(path); };
        return h;
    }
};

// Keeps the document.xml of the print, for the deflate to work on.
class CapturingOutput : public kovir::DocxWordOutput {
public:
    using DocxWordOutput::DocxWordOutput;
    void release() override
    {
        if (document())
            xml = document()->document_xml();
        DocxWordOutput::release();
    }
    QByteArray xml;
};

PrintSetup& setup()
{
    static PrintSetup s;
    return s;
}

void BM_PrintToDocx(benchmark::State& state)
{
    PrintSetup& s = setup();
    for (auto _ : state) {
        kovir::DocxWordOutput out(s.hooks());
        kovir::print_document(out, s.store, s.current, s.text, QStringLiteral("22.12.2026"));
    }
    state.SetBytesProcessed(state.iterations() * s.text.size());
}
BENCHMARK(BM_PrintToDocx)->Unit(benchmark::kMillisecond);

void BM_DeflateDocumentXml(benchmark::State& state)
{
    PrintSetup& s = setup();
    CapturingOutput capture(s.hooks());
    kovir::print_document(capture, s.store, s.current, s.text, QStringLiteral("22.12.2026"));
    const QByteArray& xml = capture.xml;
    QByteArray packed(qsizetype(compressBound(uLong(xml.size()))), '\0');
    for (auto _ : state) {
        uLongf size = uLongf(packed.size());
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(xml.constData()),
                  uLong(xml.size()), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(size);
    }
    state.counters["xml_bytes"] = double(xml.size());
    state.SetBytesProcessed(state.iterations() * s.text.size());
}
BENCHMARK(BM_DeflateDocumentXml)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
