// A 1 MB epicrisis rendered to PDF by the paged renderer, beside the same print written as a .docx:
// the PDF may cost at most three times the .docx. Both start from the print's calls and end with the
// file on the disk. Timed on the wall clock: the PDF's parts are laid out and painted in threads of
// their own.
#include "print_fixture.h"

#include "run_benchmarks.h"
#include "wordout/paged_document.h"
#include "wordout/paged_word_output.h"
#include "wordout/print_commands.h"
#include "wordout/print_document.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The lines of one epicrisis as the recipes write them: openings, running text, laboratory lines
// with their units and exponents.
QString document_of(qsizetype chars)
{
    const QString block = QStringLiteral(
        "Больной(-ая) Иванов Иван Иванович 01.02.1970 г/р находился(-ась) в отделении дерматологии с 01.12.2026 по "
        "22.12.2026\r\n"
        "Кл. диагноз:  Псориаз вульгарный, прогрессирующая стадия\r\n"
        "Поступил(а)с жалобами на зуд; шелушение; высыпания на коже туловища и конечностей; \r\n"
        "An. morbi\r\n"
        "Считает себя больным(ой) в течение 5 лет, когда появились жалобы на зуд, шелушение. Последнее обострение "
        "отмечает 2 нед назад. Самотёком обратился(ась) в стационар. \r\n"
        "An. vitae:\r\n"
        "Из перенесенных заболеваний отмечает корь; ветряная оспа; \r\n"
        "Объективно\r\n"
        "Кожные покровы бледные, \r\n"
        "Система дыхания\r\n"
        "В лёгких дыхание везикулярное, ЧДД 18 в мин, хрипов нет.\r\n"
        "Локальный статус\r\n"
        "     Дерматологический статус\r\n"
        "Кожный процесс распространённый, симметричный, хронический. Локализуется на коже туловища в виде папул. \r\n"
        "Клинический анализ крови от 12.12.26:  Hb 120 г/л; Эр 4,5 х 10^12/л; Лейк 6,2 х 10^9/л; Соэ 5 мм/ч; \r\n"
        "Общий анализ мочи от 12.12.26:  Белок 0 г/л; Лейкоциты 0-1  в п/зр; Эритроциты 1-2 в п/зр; \r\n"
        "Назначения: метотрексат 15 мг в неделю; мазь с бетаметазоном 2 раза в день; \r\n"
        "Рекомендации: наблюдение дерматолога по месту жительства; \r\n");
    QString text;
    text.reserve(chars + block.size());
    while (text.size() < chars)
        text += block;
    return text;
}

PrintSetup& setup()
{
    static PrintSetup s(document_of(1024 * 1024));
    return s;
}

void BM_WriteDocx(benchmark::State& state)
{
    PrintSetup& s = setup();
    for (auto _ : state) {
        kovir::DocxWordOutput out(s.hooks());
        kovir::print_document(out, s.store, s.current, s.text, QStringLiteral("22.12.2026"));
    }
    state.SetBytesProcessed(state.iterations() * s.text.size());
}
BENCHMARK(BM_WriteDocx)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderPdf(benchmark::State& state)
{
    PrintSetup& s = setup();
    const QString path = s.dir.filePath(QStringLiteral("Эпикриз.pdf"));
    int pages = 0;
    for (auto _ : state) {
        kovir::PagedWordOutput out(kovir::PagedOutputHooks{});
        kovir::print_document(out, s.store, s.current, s.text, QStringLiteral("22.12.2026"));
        const QByteArray pdf = kovir::pdf_of(*out.pages(), QStringLiteral("Эпикриз"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            state.SkipWithError("the PDF could not be written");
        pages = out.pages()->page_count();
    }
    state.counters["pages"] = pages;
    state.SetBytesProcessed(state.iterations() * s.text.size());
}
BENCHMARK(BM_RenderPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

KOVIR_BENCHMARK_MAIN(QApplication)
