// The print of a 1 MB document through the .docx writer, beside a plain zlib deflate of the same
// document.xml: the writer may cost at most three times the deflate.
#include "print_fixture.h"

#include "wordout/print_document.h"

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
    static PrintSetup s(document_of(1024 * 1024));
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
