#include "wordout/docx_document.h"
#include "wordout/docx_xml.h"

#include <QFile>
#include <QtTest>
#include <QXmlStreamReader>

using namespace kovir;

namespace {

// The child order the schema gives (CT_PPrBase, CT_RPr, CT_SectPr), of the elements the writer uses.
const QStringList kParagraphOrder{"pStyle", "keepNext", "keepLines", "pageBreakBefore", "widowControl", "spacing",
                                  "ind",    "jc",       "rPr"};
const QStringList kRunOrder{"rStyle", "rFonts", "b", "bCs", "i", "iCs", "color", "sz", "szCs", "u", "vertAlign", "lang"};
const QStringList kSectionOrder{"headerReference", "footerReference", "pgSz", "pgMar", "titlePg"};

// Every w:pPr, w:rPr and w:sectPr of the part whose children break the schema's order, with why.
QStringList order_faults(const QByteArray& xml)
{
    QStringList faults;
    QXmlStreamReader reader(xml);
    struct Open {
        QString name;
        const QStringList* order = nullptr;
        int last = -1;
    };
    std::vector<Open> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString name = reader.name().toString();
            if (!open.empty() && open.back().order) {
                Open& parent = open.back();
                const int at = int(parent.order->indexOf(name));
                if (at < 0)
                    faults << QString("w:%1 in w:%2 is not in the table").arg(name, parent.name);
                else if (at < parent.last)
                    faults << QString("w:%1 after w:%2 in w:%3").arg(name, parent.order->at(parent.last), parent.name);
                else
                    parent.last = at;
            }
            const QStringList* order = name == "pPr" ? &kParagraphOrder
                : name == "rPr"                      ? &kRunOrder
                : name == "sectPr"                   ? &kSectionOrder
                                                     : nullptr;
            open.push_back({name, order, -1});
        } else if (reader.isEndElement()) {
            open.pop_back();
        }
    }
    if (reader.hasError())
        faults << "not well-formed: " + reader.errorString();
    return faults;
}

// A document with every kind of paragraph and run the program types: a picture, bold and sized
// text with XML's special characters, a rule, italic and underline, a tab, a line break, blanks at
// both ends, a paragraph kept with the next, an exponent, and the page furniture.
DocxDocument sample()
{
    DocxDocument d;
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAAD0lEQVR4nGNgYPj/n4EBAA0AAv8KDGwcAAAAAElFTkSuQmCC");
    d.number_pages();
    d.set_running_header("Иванов И.И.   И/б № 1234");
    d.set_alignment(Alignment::Center);
    d.add_picture(DocxPicture{png, "png", QSize(2, 1), std::nullopt}, std::nullopt);
    d.end_paragraph();
    d.end_paragraph();
    PageFont f = d.font();
    f.half_points = 28;
    f.bold = true;
    d.set_font(f);
    d.add_text("ГБУЗ «Кожвендиспансер» & <отделение>");
    d.end_paragraph();
    f.half_points = 20;
    d.set_font(f);
    d.set_alignment(Alignment::Right);
    d.add_text("___");
    d.end_paragraph();
    f = PageFont{};
    f.italic = true;
    f.underline = true;
    d.set_font(f);
    d.set_alignment(Alignment::Left);
    d.add_text(" Строка\tс табом\r\nи переносом ");
    f = PageFont{};
    d.set_font(f);
    d.add_text("обычный");
    d.end_paragraph();
    d.set_keep_with_next(true);
    f.bold = true;
    d.set_font(f);
    d.add_text("Объективно");
    f.bold = false;
    d.set_font(f);
    d.end_paragraph();
    d.set_keep_with_next(false);
    d.add_text("Эр 4,5 х 10");
    f.superscript = true;
    d.set_font(f);
    d.add_text("12");
    f.superscript = false;
    d.set_font(f);
    d.add_text("/л");
    return d;
}

QByteArray golden(const char* name)
{
    QFile file(QStringLiteral(KOVIR_GOLDEN_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing golden file>");
}

} // namespace

class TestDocxXml : public QObject {
    Q_OBJECT

private slots:
    // The parts, byte for byte as Word, LibreOffice and python-docx have been given them.
    void golden_parts_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        const DocxDocument d = sample();
        QTest::newRow("document.xml") << d.document_xml() << golden("document.xml");
        QTest::newRow("header") << header_xml("Иванов И.И.   И/б № 1234") << golden("header1.xml");
        QTest::newRow("first page header") << header_xml(QString()) << golden("header2.xml");
        QTest::newRow("footer") << footer_xml() << golden("footer1.xml");
    }

    void golden_parts()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        if (!qEnvironmentVariableIsEmpty("KOVIR_WRITE_GOLDEN")) {
            QFile out(qEnvironmentVariable("KOVIR_WRITE_GOLDEN") + "/" + QTest::currentDataTag());
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(written) == written.size());
        }
        QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(expected));
    }

    // Word refuses properties out of the schema's order even where LibreOffice and python-docx read
    // them: every property element of every part keeps it.
    void schema_order_data()
    {
        QTest::addColumn<QByteArray>("xml");
        const DocxDocument d = sample();
        QTest::newRow("document.xml") << d.document_xml();
        QTest::newRow("header") << header_xml("Иванов И.И.");
        QTest::newRow("footer") << footer_xml();
    }

    void schema_order()
    {
        QFETCH(QByteArray, xml);
        QCOMPARE(order_faults(xml).join('\n'), QString());
    }

    // The check itself sees a property out of place.
    void order_check_sees_a_misplaced_underline()
    {
        const QByteArray good = sample().document_xml();
        QByteArray bad = good;
        bad.replace(R"(<w:sz w:val="24"/><w:szCs w:val="24"/><w:u w:val="none"/>)",
                    R"(<w:u w:val="none"/><w:sz w:val="24"/><w:szCs w:val="24"/>)");
        QVERIFY(bad != good);
        QVERIFY(order_faults(bad).contains("w:sz after w:u in w:rPr"));
    }
};

QTEST_GUILESS_MAIN(TestDocxXml)
#include "tst_docx_xml.moc"
