/*
 * Turns a PageModel into the XML parts of a .docx, appending UTF-8 text straight to a byte array
 * without a DOM. document_xml() writes the paragraphs in order, each with its properties and then
 * its runs, and closes the body with the section that holds page size, margins and header and
 * footer references. Headers and footers are parts of their own, built from the same run helpers.
 * The ids written here must match the rows that DocxDocument::package() passes to
 * relationships_xml(), and both sides test the same two model fields to decide whether a header or
 * footer exists.
 */
#include "wordout/docx_xml.h"

#include <QStringList>

namespace kovir {

namespace {

constexpr QByteArrayView kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr QByteArrayView kMainNamespaces
    = R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
      R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
      R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
      R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
      R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")";
// Headers and footers hold no drawings, so they declare only the two namespaces.
constexpr QByteArrayView kPartNamespaces
    = R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
      R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
// With lineRule "auto" the line value counts in 240ths of a line, so 240 is single spacing;
// after="0" leaves no gap below a paragraph.
constexpr QByteArrayView kSpacing = R"(<w:spacing w:after="0" w:line="240" w:lineRule="auto"/>)";

// Character data as XML wants it; the quote needs no escape outside attributes.
void append_escaped(QByteArray& out, QByteArrayView utf8)
{
    // plain marks the start of the bytes not yet copied. For "a<b" the loop copies "a", adds the
    // entity and moves plain to "b", which the last append copies.
    const char* plain = utf8.begin();
    for (const char* c = utf8.begin(); c != utf8.end(); ++c) {
        const char* entity = *c == '&' ? "&amp;" : *c == '<' ? "&lt;" : *c == '>' ? "&gt;" : nullptr;
        if (!entity)
            continue;
        out.append(plain, c - plain);
        out += entity;
        plain = c + 1;
    }
    out.append(plain, utf8.end() - plain);
}

// Unlike append_escaped(), this one escapes the double quote too, because the values it writes
// stand between double quotes.
void append_attribute_value(QByteArray& out, QByteArrayView utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

QByteArrayView jc_value(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Center:
        return "center";
    case Alignment::Right:
        return "right";
    // Left leaves the switch for the return below it, which also answers any value outside the
    // enumeration.
    case Alignment::Left:
        break;
    }
    return "left";
}

// Off is written out as val="0" rather than left out, so a style or default cannot turn the
// property on.
void append_on_off(QByteArray& out, QByteArrayView name, bool on)
{
    out += "<w:";
    out += name;
    out += on ? QByteArrayView("/>") : QByteArrayView(R"( w:val="0"/>)");
}

// The schema fixes the order of the elements inside w:rPr, so a new property has to go in at its
// place, not at the end.
void append_run_properties(QByteArray& out, const PageFont& font)
{
    out += "<w:rPr><w:rFonts w:ascii=\"";
    out += printed_page::kFontFamily;
    out += "\" w:hAnsi=\"";
    out += printed_page::kFontFamily;
    out += "\" w:cs=\"";
    out += printed_page::kFontFamily;
    out += "\" w:eastAsia=\"";
    out += printed_page::kFontFamily;
    out += "\"/>";
    // Complex-script text reads its own bCs, iCs and szCs, so each setting is written twice to
    // look the same there.
    append_on_off(out, "b", font.bold);
    append_on_off(out, "bCs", font.bold);
    append_on_off(out, "i", font.italic);
    append_on_off(out, "iCs", font.italic);
    const QByteArray size = QByteArray::number(font.half_points);
    out += "<w:sz w:val=\"" + size + "\"/><w:szCs w:val=\"" + size + "\"/>";
    out += font.underline ? QByteArrayView(R"(<w:u w:val="single"/>)") : QByteArrayView(R"(<w:u w:val="none"/>)");
    if (font.superscript)
        out += R"(<w:vertAlign w:val="superscript"/>)";
    out += R"(<w:lang w:val="ru-RU"/></w:rPr>)";
}

// A run's text with its breaks and tabs, as w:t, w:br and w:tab.
void append_text(QByteArray& out, const QString& text)
{
    // Scanning the UTF-8 bytes for breaks and tabs is sound: every byte of a multi-byte character
    // is 0x80 or above and can never equal '\n' or '\t'.
    const QByteArray utf8 = text.toUtf8();
    auto add_piece = [&out](const char* from, const char* to) {
        if (from == to)
            return;
        // Without xml:space="preserve" a reader may drop blanks at the ends of w:t, and words in
        // neighbouring runs would join. from == to was handled above, so to[-1] exists.
        out += (*from == ' ' || to[-1] == ' ') ? QByteArrayView(R"(<w:t xml:space="preserve">)")
                                               : QByteArrayView("<w:t>");
        append_escaped(out, QByteArrayView(from, to - from));
        out += "</w:t>";
    };
    const char* piece = utf8.constData();
    const char* end = piece + utf8.size();
    // "a\tb" gives a w:t with "a", a w:tab and a w:t with "b". Two breaks in a row give two w:br
    // with no empty w:t between them.
    for (const char* c = piece; c != end; ++c) {
        if (*c != '\n' && *c != '\t')
            continue;
        add_piece(piece, c);
        out += *c == '\n' ? QByteArrayView("<w:br/>") : QByteArrayView("<w:tab/>");
        piece = c + 1;
    }
    add_piece(piece, end);
}

void append_drawing(QByteArray& out, std::size_t index, const PagePicture& picture)
{
    // The ids count from 1 while index counts from 0: picture 0 has docPr id 1 and the name
    // "image1." plus its extension, the same name that package() gives the file.
    const QByteArray id = QByteArray::number(qulonglong(index + 1));
    const QByteArray cx = QByteArray::number(picture.extent.cx);
    const QByteArray cy = QByteArray::number(picture.extent.cy);
    out += R"(<w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx=")" + cx + R"(" cy=")" + cy
        + R"("/><wp:docPr id=")" + id + R"(" name="Picture )" + id
        + R"("/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect="1"/></wp:cNvGraphicFramePr>)"
          R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>)"
          R"(<pic:nvPicPr><pic:cNvPr id="0" name="image)"
        + id + '.';
    append_attribute_value(out, picture.extension.toUtf8());
    // The size stands twice, in wp:extent above and in a:ext here, and both take the same cx and
    // cy.
    out += R"("/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=")" + picture_relationship_id(index)
        + R"("/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx=")"
        + cx + R"(" cy=")" + cy
        + R"("/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>)"
          R"(</a:graphic></wp:inline></w:drawing>)";
}

void append_paragraph(QByteArray& out, const PageModel& model, const PageParagraph& p)
{
    out += "<w:p><w:pPr>";
    if (p.keep_with_next)
        out += "<w:keepNext/>";
    out += kSpacing;
    out += "<w:jc w:val=\"";
    out += jc_value(p.alignment);
    out += "\"/>";
    // Properties inside w:pPr format the paragraph mark, which also sets the line height of a
    // paragraph without runs.
    append_run_properties(out, p.mark);
    out += "</w:pPr>";
    for (const PageRun& r : p.runs) {
        out += "<w:r>";
        append_run_properties(out, r.font);
        // A run holds either a picture or text. The index must lie within model.pictures, as it is
        // not checked here.
        if (r.picture >= 0)
            append_drawing(out, std::size_t(r.picture), model.pictures[std::size_t(r.picture)]);
        else
            append_text(out, r.text);
        out += "</w:r>";
    }
    out += "</w:p>";
}

void append_section(QByteArray& out, const PageModel& model)
{
    using namespace printed_page;
    out += "<w:sectPr>";
    // This test must agree with the one in package(): a reference without its relationship row
    // makes the package invalid.
    const bool header = !model.running_header.isEmpty();
    if (header) {
        out += R"(<w:headerReference w:type="default" r:id=")" + QByteArray(kHeaderRelationshipId) + R"("/>)";
        out += R"(<w:headerReference w:type="first" r:id=")" + QByteArray(kFirstHeaderRelationshipId) + R"("/>)";
    }
    if (model.numbered) {
        out += R"(<w:footerReference w:type="default" r:id=")" + QByteArray(kFooterRelationshipId) + R"("/>)";
        // Once titlePg is set, page 1 uses only "first" parts. The same footer is therefore named
        // for both types, or page 1 would lose its number.
        if (header)
            out += R"(<w:footerReference w:type="first" r:id=")" + QByteArray(kFooterRelationshipId) + R"("/>)";
    }
    out += R"(<w:pgSz w:w=")" + QByteArray::number(kWidth) + R"(" w:h=")" + QByteArray::number(kHeight) + R"("/>)";
    out += R"(<w:pgMar w:top=")" + QByteArray::number(kTop) + R"(" w:right=")" + QByteArray::number(kRight)
        + R"(" w:bottom=")" + QByteArray::number(kBottom) + R"(" w:left=")" + QByteArray::number(kLeft)
        + R"(" w:header=")" + QByteArray::number(kHeader) + R"(" w:footer=")" + QByteArray::number(kFooter)
        + R"(" w:gutter="0"/>)";
    // The first page has a header of its own, an empty one: the running header starts on page 2.
    if (header)
        out += "<w:titlePg/>";
    out += "</w:sectPr>";
}

// One paragraph of a header or footer, in size 10.
QByteArray furniture_paragraph(Alignment alignment, const QByteArray& runs)
{
    // Half points again: 20 is size 10. text_run() sets the same size for the runs, while this one
    // is for the paragraph mark.
    PageFont small;
    small.half_points = 20;
    QByteArray out = "<w:p><w:pPr>";
    out += kSpacing;
    out += "<w:jc w:val=\"";
    out += jc_value(alignment);
    out += "\"/>";
    append_run_properties(out, small);
    out += "</w:pPr>" + runs + "</w:p>";
    return out;
}

QByteArray text_run(const QString& text)
{
    PageFont small;
    small.half_points = 20;
    QByteArray out = "<w:r>";
    append_run_properties(out, small);
    // page_text() is applied here as well, as DocxDocument does for body text.
    append_text(out, page_text(text));
    out += "</w:r>";
    return out;
}

QByteArray field(const char* instruction)
{
    // The "1" is only the stored result of the field, shown until the word processor works out the
    // real number.
    return "<w:fldSimple w:instr=\" " + QByteArray(instruction) + " \">" + text_run(QStringLiteral("1"))
        + "</w:fldSimple>";
}

} // namespace

// Both the drawing and the relationship row take their id from here, so they cannot drift apart:
// picture 0 is "rIdImage1".
QByteArray picture_relationship_id(std::size_t picture)
{
    return "rIdImage" + QByteArray::number(qulonglong(picture + 1));
}

QByteArray document_xml(const PageModel& model)
{
    QByteArray out;
    qsizetype text_size = 0;
    for (const PageParagraph& p : model.paragraphs)
        for (const PageRun& r : p.runs)
            text_size += r.text.size();
    // An estimate that spares regrowth: two bytes per character, as Cyrillic takes in UTF-8, 800
    // per paragraph for markup and 2000 for the frame. 1000 characters in 10 paragraphs reserve
    // 12000 bytes; a longer result still fits by growing.
    out.reserve(text_size * 2 + qsizetype(model.paragraphs.size()) * 800 + 2000);
    out += kDeclaration;
    out += "<w:document";
    out += kMainNamespaces;
    out += "><w:body>";
    for (const PageParagraph& p : model.paragraphs)
        append_paragraph(out, model, p);
    // The section properties of the whole document must be the last child of w:body.
    append_section(out, model);
    out += "</w:body></w:document>\n";
    return out;
}

QByteArray header_xml(const QString& text)
{
    QByteArray out = kDeclaration.toByteArray() + "<w:hdr" + kPartNamespaces.toByteArray() + ">";
    // An empty text still gives a paragraph, only without runs, because a header part needs at
    // least one block inside it.
    out += furniture_paragraph(Alignment::Right, text.isEmpty() ? QByteArray() : text_run(text));
    out += "</w:hdr>\n";
    return out;
}

QByteArray footer_xml()
{
    QByteArray out = kDeclaration.toByteArray() + "<w:ftr" + kPartNamespaces.toByteArray() + ">";
    // Literal text and fields alternate, so the two numbers are computed by the word processor for
    // each page.
    out += furniture_paragraph(Alignment::Center,
                               text_run(kPageNumberLead) + field("PAGE") + text_run(kPageCountLead) + field("NUMPAGES"));
    out += "</w:ftr>\n";
    return out;
}

QByteArray relationships_xml(const std::vector<Relationship>& rows)
{
    QByteArray out = kDeclaration.toByteArray()
        + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    for (const Relationship& row : rows) {
        out += R"(<Relationship Id=")";
        append_attribute_value(out, row.id);
        // Rows carry only the last piece of the type: "image" or "header" is added to this common
        // prefix.
        out += R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)";
        append_attribute_value(out, row.type);
        out += R"(" Target=")";
        append_attribute_value(out, row.target);
        out += R"("/>)";
    }
    out += "</Relationships>\n";
    return out;
}

QByteArray content_types_xml(const QStringList& picture_extensions, const std::vector<ContentOverride>& overrides)
{
    QByteArray out = kDeclaration.toByteArray()
        + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)";
    // The extension also serves as the image subtype, so "jpeg" gives image/jpeg. It has to be a
    // registered subtype name, not just any file ending.
    for (const QString& extension : picture_extensions) {
        const QByteArray ext = extension.toUtf8();
        out += R"(<Default Extension=")";
        append_attribute_value(out, ext);
        out += R"(" ContentType="image/)";
        append_attribute_value(out, ext);
        out += R"("/>)";
    }
    // An override goes before the default for "xml" and names one part by its absolute path: type
    // "header" for "/word/header1.xml" becomes the full wordprocessingml header type.
    for (const ContentOverride& o : overrides) {
        out += R"(<Override PartName=")";
        append_attribute_value(out, o.part);
        out += R"(" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.)";
        append_attribute_value(out, o.type);
        out += R"(+xml"/>)";
    }
    out += "</Types>\n";
    return out;
}

} // namespace kovir
