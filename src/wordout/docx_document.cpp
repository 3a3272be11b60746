/*
 * Collects typed text and pictures into a PageModel and packs that model as a .docx. Font,
 * alignment and keep-with-next are held as current settings: each change also reaches the open
 * paragraph, the last in the model, and end_paragraph() copies them into the next one. package()
 * then writes the XML parts and lists each header, footer and picture by content type and
 * relationship, so that what the document XML refers to by id is found in the zip.
 */
#include "wordout/docx_document.h"

#include "wordout/docx_package.h"
#include "wordout/docx_xml.h"

#include <QStringList>

namespace kovir {

DocxDocument::DocxDocument()
{
    // current() takes the last paragraph without a check, so the model must never be without one.
    model_.paragraphs.emplace_back();
}

void DocxDocument::set_font(const PageFont& font)
{
    font_ = font;
    // Text typed earlier keeps its own font; only the paragraph mark and later runs take the new
    // one.
    current().mark = font;
}

void DocxDocument::set_alignment(Alignment alignment)
{
    alignment_ = alignment;
    current().alignment = alignment;
}

void DocxDocument::set_keep_with_next(bool on)
{
    keep_with_next_ = on;
    current().keep_with_next = on;
}

void DocxDocument::add_text(const QString& text)
{
    const QString clean = page_text(text);
    if (clean.isEmpty())
        return;
    PageParagraph& p = current();
    // Text in an unchanged font extends the last run; a picture run is never extended, even if its
    // font is the same.
    if (!p.runs.empty() && p.runs.back().picture < 0 && p.runs.back().font == font_)
        p.runs.back().text += clean;
    else
        p.runs.push_back(PageRun{font_, clean, -1});
}

void DocxDocument::end_paragraph()
{
    PageParagraph next;
    next.alignment = alignment_;
    next.keep_with_next = keep_with_next_;
    next.mark = font_;
    model_.paragraphs.push_back(std::move(next));
}

void DocxDocument::add_picture(const DocxPicture& picture, std::optional<double> width_cm)
{
    if (picture.pixels.width() <= 0 || picture.pixels.height() <= 0 || picture.bytes.isEmpty())
        return;
    // A picture starts a paragraph of its own unless the open one is still empty.
    if (!current().runs.empty())
        end_paragraph();
    model_.pictures.push_back(
        PagePicture{picture.bytes, picture.extension, picture_extent(picture.pixels, picture.dpi, width_cm)});
    // The index is taken after the push, so the first picture gets 0; -1 marks a text run.
    current().runs.push_back(PageRun{font_, {}, int(model_.pictures.size()) - 1});
}

QByteArray DocxDocument::document_xml() const
{
    return kovir::document_xml(model_);
}

QByteArray DocxDocument::package() const
{
    const bool header = !model_.running_header.isEmpty();
    // Each extension is listed once, however many pictures share it, as the content types allow
    // one default per extension.
    QStringList extensions;
    for (const PagePicture& picture : model_.pictures)
        if (!extensions.contains(picture.extension))
            extensions << picture.extension;
    std::vector<ContentOverride> overrides{{"/word/document.xml", "document.main"}};
    std::vector<Relationship> document_rows;
    std::vector<ZipPart> furniture;
    if (header) {
        overrides.push_back({"/word/header1.xml", "header"});
        overrides.push_back({"/word/header2.xml", "header"});
        document_rows.push_back({kHeaderRelationshipId, "header", "header1.xml"});
        document_rows.push_back({kFirstHeaderRelationshipId, "header", "header2.xml"});
        furniture.push_back({"word/header1.xml", header_xml(model_.running_header)});
        // The first page's header is a real part with an empty paragraph, which keeps the running
        // header off page 1.
        furniture.push_back({"word/header2.xml", header_xml(QString())});
    }
    if (model_.numbered) {
        overrides.push_back({"/word/footer1.xml", "footer"});
        document_rows.push_back({kFooterRelationshipId, "footer", "footer1.xml"});
        furniture.push_back({"word/footer1.xml", footer_xml()});
    }

    std::vector<ZipPart> parts;
    parts.push_back({"[Content_Types].xml", content_types_xml(extensions, overrides)});
    parts.push_back({"_rels/.rels", relationships_xml({{"rId1", "officeDocument", "word/document.xml"}})});
    parts.push_back({"word/document.xml", document_xml()});
    std::vector<Relationship> picture_rows;
    for (std::size_t k = 0; k < model_.pictures.size(); ++k) {
        // Picture 0 with extension "png" becomes "media/image1.png": the relationship target is
        // relative to word/, while the zip name needs the "word/" in front.
        const QByteArray name
            = "media/image" + QByteArray::number(qulonglong(k + 1)) + '.' + model_.pictures[k].extension.toUtf8();
        picture_rows.push_back({picture_relationship_id(k), "image", name});
        parts.push_back({"word/" + name, model_.pictures[k].bytes, false});
    }
    parts.insert(parts.end(), furniture.begin(), furniture.end());
    picture_rows.insert(picture_rows.end(), document_rows.begin(), document_rows.end());
    parts.push_back({"word/_rels/document.xml.rels", relationships_xml(picture_rows)});
    return zip_parts(parts);
}

} // namespace kovir
