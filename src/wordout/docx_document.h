#pragma once

#include "wordout/page_model.h"
#include "wordout/word_output.h"

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

namespace kovir {

// A picture file as the document embeds it.
struct DocxPicture {
    QByteArray bytes;
    QString extension; // "png", "jpeg", "gif" or "bmp"
    QSize pixels;
    std::optional<QSizeF> dpi; // none when the file keeps no resolution
};

// A word-processing document (Office Open XML) built in memory, paragraph by paragraph, as the
// word processor's calls shape it.
class DocxDocument {
public:
    DocxDocument();

    const PageFont& font() const { return font_; }
    void set_font(const PageFont& font);
    void set_alignment(Alignment alignment);
    void set_keep_with_next(bool on);
    void add_text(const QString& text);
    void end_paragraph();
    void add_picture(const DocxPicture& picture, std::optional<double> width_cm);
    void set_running_header(const QString& text) { model_.running_header = page_text(text); }
    void number_pages() { model_.numbered = true; }

    // What has been typed; the mark of the last, open paragraph carries the font now in force.
    const PageModel& model() const { return model_; }

    QByteArray document_xml() const;
    // The whole .docx file; empty when it could not be packed.
    QByteArray package() const;

private:
    PageParagraph& current() { return model_.paragraphs.back(); }

    PageFont font_;
    Alignment alignment_ = Alignment::Left;
    bool keep_with_next_ = false;
    PageModel model_;
};

} // namespace kovir
