#include "support/pdf_reading.h"
#include "support/print_case.h"
#include "support/test_support.h"

#include "wordout/letterhead.h"
#include "wordout/paged_document.h"
#include "wordout/paged_word_output.h"
#include "wordout/pdf_join.h"
#include "wordout/print_document.h"
#include "wordout/word_processor.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <QtTest>

#include <climits>

using namespace kovir;
using kovir::test::Sandbox;

namespace {

const QString kDate = "22.12.2026";
const QString kHeader = "Иванов И.И. И/б № 1234";

// Some twenty pages of lines: short ones, paragraphs of several lines, empty lines and openings
// kept with the line after them, so that the parts' boundaries fall at every kind of place.
QStringList long_document()
{
    QStringList lines;
    qsizetype size = 0;
    for (int n = 1; size < 40000; ++n) {
        QString line;
        if (n % 7 == 0)
            line = "Локальный статус";
        else if (n % 11 == 0)
            line = "";
        else if (n % 5 == 0)
            line = QString("Строка %1: ").arg(n) + QString("кожный процесс распространённый, ").repeated(9);
        else
            line = QString("Строка %1: шелушение, зуд.").arg(n);
        size += line.size() + 2;
        lines << line;
    }
    return lines;
}

std::shared_ptr<PagedDocument> printed(Sandbox& box, const QString& text, int part_characters)
{
    PagedOutputHooks hooks{load_picture_file, {}};
    hooks.part_characters = part_characters;
    PagedWordOutput out(hooks);
    print_document(out, *box.store, box.current, text, kDate);
    return out.pages();
}

QImage painted_page(const PagedDocument& pages, int page)
{
    QImage image(248, 351, QImage::Format_Grayscale8); // A4 at 30 dots per inch
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.paint_page(painter, page, 30);
    return image;
}

} // namespace

class TestPartedPages : public QObject {
    Q_OBJECT

private slots:
    // A long epicrisis laid out and painted in parts gives the pages it gives in one piece: the same
    // stretches, the same pictures in the PDF and in the preview's painting, and its text every line
    // of the document once, in order, with the pages numbered through.
    void same_pages_as_in_one_piece()
    {
        if (QThread::idealThreadCount() < 2)
            QSKIP("This machine runs one thread: a long document is laid out in one piece.");
        Sandbox box;
        const QString picture = box.dir.filePath("герб.png");
        QImage emblem(300, 200, QImage::Format_RGB32);
        emblem.fill(Qt::darkGreen);
        QVERIFY(emblem.save(picture));
        LetterheadDraft draft;
        draft.letterhead_print = true;
        draft.picture_print = true;
        draft.chosen_picture = picture;
        draft.rows[0].text = "ГБУЗ «Кожвендиспансер»";
        QVERIFY(save_letterhead(*box.store, draft));
        test::enter_printed_case(box.current, DocumentKind::Epicrisis);
        const QStringList document = long_document();

        const std::shared_ptr<PagedDocument> whole = printed(box, document.join("\r\n"), INT_MAX);
        const std::shared_ptr<PagedDocument> parted = printed(box, document.join("\r\n"), 2000);
        QCOMPARE(whole->part_count(), 1);
        QVERIFY2(parted->part_count() > 1, qPrintable(QString::number(parted->part_count())));
        QVERIFY(whole->page_count() > 15);
        QCOMPARE(parted->pages(), whole->pages());

        QTemporaryDir dir;
        const QString whole_pdf = dir.filePath("whole.pdf");
        const QString parted_pdf = dir.filePath("parted.pdf");
        QVERIFY(test::write_bytes(whole_pdf, whole->pdf("Эпикриз", "test")));
        QVERIFY(test::write_bytes(parted_pdf, parted->pdf("Эпикриз", "test")));
        const QStringList text = test::pdf_text_lines(parted_pdf);
        QCOMPARE(text.join('\n'), test::pdf_text_lines(whole_pdf).join('\n'));

        // The furniture taken out, what is left is the print's lines in order; a paragraph of several
        // lines is read back broken where it was set.
        const int pages = whole->page_count();
        QStringList numbers, expected_numbers, body;
        for (const QString& line : text) {
            if (line.startsWith("стр. "))
                numbers << line;
            else if (line.simplified() != kHeader)
                body << line.simplified();
        }
        for (int page = 1; page <= pages; ++page)
            expected_numbers << QString("стр. %1 из %2").arg(page).arg(pages);
        QCOMPARE(numbers, expected_numbers);
        const QStringList expected_body = QStringList{"ГБУЗ «Кожвендиспансер»", "Эпикриз к истории болезни № 1234"}
            + document + QStringList{"Врач Петров П.П.", "Зав. отделением Сидоров С.С.", kDate};
        QCOMPARE(body.join(' ').simplified(), expected_body.join(' ').simplified());

        for (int page = 0; page < pages; ++page) {
            QVERIFY2(test::pdf_page_image(parted_pdf, page + 1, 30) == test::pdf_page_image(whole_pdf, page + 1, 30),
                     qPrintable(QString("page %1 of the PDF").arg(page + 1)));
            QVERIFY2(painted_page(*parted, page) == painted_page(*whole, page),
                     qPrintable(QString("page %1 as the preview paints it").arg(page + 1)));
        }
    }

    // The parts' files joined page after page; a part that cannot be read leaves no file at all.
    void joined_or_nothing()
    {
        Sandbox box;
        test::enter_printed_case(box.current, DocumentKind::Diary);
        const QByteArray one_page = printed(box, "Жалоб нет.", INT_MAX)->pdf("Дневник", "test");
        QTemporaryDir dir;
        const QString joined = dir.filePath("joined.pdf");
        QVERIFY(test::write_bytes(joined, joined_pdf({one_page, one_page, one_page})));
        QCOMPARE(test::pdf_page_count(joined), 3);
        QCOMPARE(joined_pdf({one_page, one_page.left(one_page.size() / 2)}), QByteArray());
        QCOMPARE(joined_pdf({one_page, QByteArray("%PDF-1.4 damaged")}), QByteArray());
    }
};

QTEST_MAIN(TestPartedPages)
#include "tst_parted_pages.moc"
