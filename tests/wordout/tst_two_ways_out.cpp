/*
 * Prints the same cases through the .docx writer and the paged renderer and checks both results
 * against one expected list. The data rows give a document kind, whether a letterhead is saved,
 * and a body text; the test prints each row twice from one store and turns both page models into
 * lines of text. What is compared is the model each output built from the calls. The letterhead
 * has to be saved before the first print, because both prints take it from the store.
 */
#include "support/print_case.h"
#include "support/test_support.h"

#include "store/store_layout.h"
#include "wordout/docx_word_output.h"
#include "wordout/letterhead.h"
#include "wordout/paged_document.h"
#include "wordout/paged_word_output.h"
#include "wordout/print_document.h"
#include "wordout/word_processor.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace kovir;
using kovir::test::Sandbox;

namespace {

// A paragraph list as both ways out are compared: "alignment|mark size|K when kept with the next|runs",
// each run "size/BIUS:text" (- for off) or "size/BIUS:[picture cx x cy]"; then the page furniture.
QStringList paragraph_list(const PageModel& model)
{
    // Sizes count half points, so a bold 12 point run reads "24/B---".
    auto style = [](const PageFont& f) {
        return QString::number(f.half_points) + '/' + (f.bold ? 'B' : '-') + (f.italic ? 'I' : '-')
            + (f.underline ? 'U' : '-') + (f.superscript ? 'S' : '-');
    };
    QStringList lines;
    for (const PageParagraph& p : model.paragraphs) {
        QStringList runs;
        for (const PageRun& r : p.runs) {
            QString text = r.text;
            // A negative index marks a run without a picture. For the others at() throws on an
            // index past the end of the list.
            if (r.picture >= 0) {
                const PictureExtent& e = model.pictures.at(std::size_t(r.picture)).extent;
                text = QString("[picture %1 x %2]").arg(e.cx).arg(e.cy);
            }
            // Breaks and tabs are spelled out so that one paragraph stays one line once the list
            // is joined with line breaks.
            runs << style(r.font) + ':' + text.replace('\n', "<br>").replace('\t', "<tab>");
        }
        // The mark's size is listed on its own because an empty paragraph has no runs that could
        // show it. The alignment number is 0 for left, 1 for centred and 2 for right.
        lines << QString::number(int(p.alignment)) + '|' + QString::number(p.mark.half_points) + '|'
                + (p.keep_with_next ? "K" : "-") + '|' + runs.join(';');
    }
    lines << "header: " + model.running_header << QString("numbered: %1").arg(model.numbered ? "yes" : "no");
    return lines;
}

// The .docx run that keeps the page model it typed instead of writing a file.
class DocxModel : public DocxWordOutput {
public:
    DocxModel() : DocxWordOutput(hooks()) { }
    void release() override
    {
        // The model is copied before the base class releases its document. Without a document the
        // model stays empty.
        if (document())
            model = document()->model();
        DocxWordOutput::release();
    }
    PageModel model;

private:
    // Static, because it is called while the base class is being constructed, before the members
    // of this class exist.
    static DocxOutputHooks hooks()
    {
        DocxOutputHooks h;
        h.load_picture = load_picture_file;
        h.folder = QDir::temp().filePath("unused"); // never written: release() below keeps the model
        return h;
    }
};

// The image is filled because a new QImage holds undefined pixels. The format is named because a
// buffer has no file suffix to tell it from.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QString kDate = "22.12.2026";

} // namespace

class TestTwoWaysOut : public QObject {
    Q_OBJECT

private slots:
    // The print's cases through the .docx writer and the paged renderer: the same paragraphs, runs
    // and pictures from the same calls, as the table gives them.
    void same_paragraphs_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<bool>("letterhead");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("expected");

        // The text ends with a line break, so a fourth, empty line follows the three filled ones.
        const QString body = "Жалобы на зуд.\r\nОбъективно: без особенностей.\r\nЭр 4,5 х 10^12/л\r\n";
        // The first colon of an entry ends the style, so ":: без" is a run starting with a colon.
        // In the count, "^12" becomes a raised run without the caret, with no-break spaces around
        // "х" and a word joiner after the slash. Of the two empty paragraphs one is the body's
        // empty last line, the other stands before the signature.
        const QStringList body_paragraphs{
            "0|24|-|24/----:Жалобы на зуд.", "0|24|K|24/B---:Объективно;24/----:: без особенностей.",
            "0|24|-|24/----:Эр 4,5\u00a0х\u00a010;24/---S:12;24/----:/\u2060л", "0|24|-|", "0|24|-|"};
        const QStringList epicrisis_signature{"0|24|-|24/----:Врач   Петров П.П.", "0|24|-|",
                                              "0|24|-|24/----:Зав. отделением   Сидоров С.С.",
                                              "2|24|-|24/----: 22.12.2026"};
        const QStringList furniture{"header: Иванов И.И.   И/б № 1234", "numbered: yes"};
        // The row asks for 14 points, spacing 1 and rule length 40: that gives mark size 28, one
        // empty paragraph and 41 underscores in 10 points, still bold like the line above. The
        // picture keeps its 5 to 1 shape, 1000 x 200 becoming 1440000 x 288000.
        const QStringList letterhead{"1|24|-|24/----:[picture 1440000 x 288000]", "1|24|-|",
                                     "1|28|-|28/B---:ГБУЗ «Кожвендиспансер»", "1|28|-|",
                                     "2|20|-|20/B---:" + QString(41, '_')};

        QTest::newRow("epicrisis") << DocumentKind::Epicrisis << false << body
                                   << QStringList{"1|24|-|24/B---:Эпикриз к истории болезни № 1234", "1|24|-|"}
                + body_paragraphs + epicrisis_signature + furniture;
        QTest::newRow("epicrisis under a letterhead")
            << DocumentKind::Epicrisis << true << body
            << letterhead + QStringList{"1|24|-|24/B---:Эпикриз к истории болезни № 1234", "1|24|-|"} + body_paragraphs
                + epicrisis_signature + furniture;
        QTest::newRow("examination")
            << DocumentKind::Examination << false << body
            << QStringList{"0|24|-|24/----: 22.12.2026 10:30;24/B---:               Осмотр в отделении дерматологии",
                           "0|24|-|"}
                + body_paragraphs
                + QStringList{"0|24|-|24/----:Врач   Петров П.П.", "0|24|-|",
                              "0|24|-|24/----:Зав. отделением   Сидоров С.С."}
                + furniture;
        // The diary title types two paragraph ends of its own before the two that follow every
        // title, hence three empty paragraphs here against one for the examination.
        QTest::newRow("diary")
            << DocumentKind::Diary << false << body
            << QStringList{"0|24|-|24/----: 22.12.2026 10:30;24/B---:               Дневник наблюдения", "0|24|-|",
                           "0|24|-|", "0|24|-|"}
                + body_paragraphs + QStringList{"0|24|-|", "0|24|-|", "0|24|-|24/----:Врач   Петров П.П."} + furniture;
        // Without a title the two paragraph ends after it are still typed, centred. The last empty
        // paragraph is the one left open where a signature would start.
        QTest::newRow("no kind") << DocumentKind::None << false << body
                                 << QStringList{"1|24|-|", "1|24|-|"} + body_paragraphs + QStringList{"0|24|-|"}
                + furniture;
        QTest::newRow("empty document") << DocumentKind::Epicrisis << false << ""
                                        << QStringList{"1|24|-|24/B---:Эпикриз к истории болезни № 1234", "1|24|-|",
                                                       "0|24|-|", "0|24|-|"}
                + epicrisis_signature + furniture;
    }

    void same_paragraphs()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(bool, letterhead);
        QFETCH(QString, body);
        QFETCH(QStringList, expected);

        Sandbox box;
        if (letterhead) {
            const QString picture = box.dir.filePath("герб.png");
            QVERIFY(test::write_bytes(picture, png(1000, 200)));
            LetterheadDraft draft;
            draft.letterhead_print = true;
            draft.picture_print = true;
            draft.chosen_picture = picture;
            draft.picture_alignment = "ц";
            draft.rows[0].text = "ГБУЗ «Кожвендиспансер»";
            draft.rows[0].size = "14";
            draft.rows[0].bold = true;
            draft.rows[0].alignment = "ц";
            draft.rows[0].spacing = "1";
            draft.rows[0].rule_length = "40";
            draft.rows[0].rule_alignment = "пр";
            QVERIFY(save_letterhead(*box.store, draft));
        }
        test::enter_printed_case(box.current, kind);

        DocxModel docx;
        print_document(docx, *box.store, box.current, body, kDate);
        // The same loader serves both outputs, so a picture reaches them in the same way.
        PagedWordOutput paged(PagedOutputHooks{load_picture_file, {}});
        print_document(paged, *box.store, box.current, body, kDate);
        // Checked first because the comparison below dereferences it; QVERIFY leaves the function
        // on failure.
        QVERIFY(paged.pages());

        QCOMPARE(paragraph_list(docx.model).join('\n'), expected.join('\n'));
        QCOMPARE(paragraph_list(paged.pages()->model()).join('\n'), expected.join('\n'));
    }
};

QTEST_MAIN(TestTwoWaysOut)
#include "tst_two_ways_out.moc"
