#pragma once

#include "wordout/page_model.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kovir {

// The XML parts of a .docx, written from the page model. Elements keep the order the schema gives
// them (Word refuses a file that does not): in w:pPr keepNext, spacing, jc, rPr; in w:rPr rFonts, b,
// bCs, i, iCs, sz, szCs, u, vertAlign, lang; in w:sectPr the header and footer references, pgSz,
// pgMar, titlePg.

// Relationship ids the document part refers to.
QByteArray picture_relationship_id(std::size_t picture); // "rIdImage1", ...
inline constexpr const char* kHeaderRelationshipId = "rIdHeader1";
inline constexpr const char* kFirstHeaderRelationshipId = "rIdHeader2";
inline constexpr const char* kFooterRelationshipId = "rIdFooter1";

// word/document.xml.
QByteArray document_xml(const PageModel& model);
// word/header1.xml with text, or the empty header of the first page when text is empty.
QByteArray header_xml(const QString& text);
// word/footer1.xml: "стр. N из M" with the page and page count fields.
QByteArray footer_xml();

struct Relationship {
    QByteArray id;
    QByteArray type; // the last part of the relationship type: "officeDocument", "image", "header", ...
    QByteArray target;
};
QByteArray relationships_xml(const std::vector<Relationship>& rows);

// [Content_Types].xml: the picture extensions as defaults, the document, header and footer parts as overrides.
struct ContentOverride {
    QByteArray part; // "/word/document.xml"
    QByteArray type; // the last part of the content type: "document.main", "header", "footer"
};
QByteArray content_types_xml(const QStringList& picture_extensions, const std::vector<ContentOverride>& overrides);

} // namespace kovir
