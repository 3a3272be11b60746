// A program whose modules are missing (a broken installation): each command that needs one fails
// with a message naming the module (for a write, the message of a failed write), and writes nothing.

#include "support/test_support.h"

#include "proof/spell_checker.h"
#include "proof/spell_loading.h"
#include "reports/report_spreadsheet.h"
#include "store/program_module.h"
#include "textsearch/index_keeper.h"
#include "wordout/docx_word_output.h"
#include "wordout/paged_document.h"
#include "wordout/paged_word_output.h"
#include "wordout/pdf_join.h"
#include "wordout/print_commands.h"
#include "wordout/printing.h"
#include "wordout/word_processor.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovir;

class TestProgramModules : public QObject {
    Q_OBJECT

    QTemporaryDir empty_folder_;
    QTemporaryDir files_;

private slots:
    void initTestCase()
    {
        QCOMPARE(program_module_folder(), QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib/koviron"));
        QVERIFY(empty_folder_.isValid() && files_.isValid());
        // Before any module is looked up: none of them is found from here on.
        set_program_module_folder(empty_folder_.path());
    }

    void docx_without_its_module()
    {
        const QDateTime when(QDate(2026, 12, 22), QTime(10, 40, 0));
        const QString message = test::message_text_of([&] {
            auto out = open_word_processor(nullptr, "Эпикриз", "Иванов И.И.", when);
            out->start();
            out->type_text("Текст");
            out->release();
        });
        const QString folder = word_output_folder();
        QCOMPARE(message,
                 "Ковирон 2.1|Не удалось записать документ для word в файл\n" + folder
                     + "/Эпикриз Иванов И.И. 22.12.2026 10-40-00.docx\nПричина: не загружается модуль программы "
                     + empty_folder_.path() + "/libkovir_docx_zip.so (переустановите программу)");
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }

    // The file there before stays as it was.
    void workbook_without_its_module()
    {
        const QString book = files_.filePath("Отчёт.xlsx");
        QVERIFY(test::write_bytes(book, "the report before"));
        ReportTable table;
        table.title = "Поступления";
        table.header = {"Месяц", "Больных"};
        table.rows = {{ReportCell::of_text("Январь"), ReportCell::count(12)}};
        QString error;
        QVERIFY(!write_report_xlsx(book, {table}, &error));
        QCOMPARE(error,
                 "Не удалось сохранить отчёт в файл " + book + ": не загружается модуль программы "
                     + empty_folder_.path() + "/libkovir_report_xlsx.so (переустановите программу)");
        QCOMPARE(test::bytes_of(book), QByteArray("the report before"));
        QCOMPARE(QDir(files_.path()).entryList(QDir::Files), QStringList{"Отчёт.xlsx"});
    }

    // A long document's PDF is then laid out in one piece.
    void pdf_parts_without_the_joiner()
    {
        QVERIFY(!pdf_joining_available());
        QCOMPARE(joined_pdf({"%PDF-1.4 one", "%PDF-1.4 two"}), QByteArray());
    }

    // No dialog opens: the message says why, and nothing is reported printed.
    void printing_without_its_module()
    {
        PagedWordOutput out(PagedOutputHooks{load_picture_file, {}});
        out.start();
        out.type_text("Текст");
        out.release();
        const std::shared_ptr<PagedDocument> pages = out.pages();
        QVERIFY(pages);
        bool printed = true;
        const QString message = test::message_text_of([&] { printed = print_pages(nullptr, *pages, "Эпикриз"); });
        QVERIFY(!printed);
        QCOMPARE(message,
                 "Ковирон 2.1|Не удалось напечатать документ: не загружается модуль программы " + empty_folder_.path()
                     + "/libkovir_printing.so (переустановите программу).");
        int painted = 0;
        const PrintJob job{"Эпикриз", "Ковирон 2.1", [&](QPagedPaintDevice&) { return ++painted > 0; }};
        QCOMPARE(preview_pages(nullptr, job), PrintOutcome::Unavailable);
        QCOMPARE(painted, 0);
    }

    // The document is then not proofread, and the proofreader's panel says why.
    void spelling_without_its_module()
    {
        SpellLoading loading({});
        QVERIFY(!loading.take());
        QCOMPARE(loading.problem(),
                 "Орфография не проверяется: не загружается модуль программы " + empty_folder_.path()
                     + "/libkovir_spelling.so (переустановите программу).");
        const std::optional<DictionaryFiles> files = find_russian_dictionary();
        QVERIFY(files);
        QVERIFY(!SpellChecker::open(*files));
    }

    // The text search says so, as for an index that cannot be made; the index file there before is
    // neither read nor made anew.
    void text_search_without_its_module()
    {
        const QString protocols = files_.filePath("Прот");
        QVERIFY(QDir().mkpath(protocols) && QDir().mkpath(files_.filePath("cache")));
        QVERIFY(test::write_bytes(protocols + "/Иванов И.И. 01_02_2024.txt", "Псориаз"));
        const QString index_path = files_.filePath("cache/protocols.sqlite");
        QVERIFY(test::write_bytes(index_path, "the index before"));
        ProtocolIndexKeeper keeper(index_path, protocols);
        std::vector<TextSearchResult> answers;
        connect(&keeper, &ProtocolIndexKeeper::found, this,
                [&](quint64, const TextSearchResult& result) { answers.push_back(result); });
        keeper.keep_in_step();
        TextSearchRequest request;
        request.words = "псориаз";
        keeper.search(request);
        QTRY_COMPARE(answers.size(), std::size_t(1));
        QCOMPARE(answers.front().failure,
                 "Поиск по тексту недоступен: не загружается модуль программы " + empty_folder_.path()
                     + "/libkovir_text_index.so (переустановите программу).");
        QCOMPARE(answers.front().shown.size(), 0);
        QCOMPARE(test::bytes_of(index_path), QByteArray("the index before"));
        QCOMPARE(QDir(files_.filePath("cache")).entryList(QDir::Files), QStringList{"protocols.sqlite"});
    }
};

QTEST_MAIN(TestProgramModules)
#include "tst_program_modules.moc"
