#pragma once

#include "wordout/word_output.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace kovir {

// A picture file as the document embeds it.
struct DocxPicture {
    QByteArray bytes;
    QString extension;   // "png", "jpeg", "gif" or "bmp"
    QSize pixels;
};

// Dots per inch stored in a PNG, JPEG or BMP file; none when the file keeps no resolution.
std::optional<QSizeF> image_dpi(const QByteArray& bytes);

// A word-processing document (Office Open XML) built in memory, paragraph by paragraph.
class DocxDocument {
public:
    struct Font {
        int half_points = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool operator==(const Font&) const = default;
    };

    DocxDocument();

    Font& font() { return font_; }
    void set_alignment(Alignment alignment);
    void add_text(const QString& text);
    void end_paragraph();
    void add_picture(const DocxPicture& picture);

    // The text column: A4 less the margins, in EMU (1 inch = 914400).
    static constexpr qint64 kColumnWidthEmu = (11906 - 1701 - 850) * 635LL;
    static constexpr const char* kFontFamily = "Times New Roman";

    QByteArray document_xml() const;
    // The whole .docx file; empty when it could not be packed.
    QByteArray package() const;

private:
    struct Run {
        Font font;
        QString text;      // '\n' breaks the line, '\t' is a tab
        int picture = -1;  // index into pictures_, or -1 for text
    };
    struct Paragraph {
        Alignment alignment = Alignment::Left;
        Font mark;
        std::vector<Run> runs;
    };
    struct Picture {
        DocxPicture file;
        qint64 cx = 0;
        qint64 cy = 0;
    };

    Paragraph& current() { return paragraphs_.back(); }

    Font font_;
    Alignment alignment_ = Alignment::Left;
    std::vector<Paragraph> paragraphs_;
    std::vector<Picture> pictures_;
};

} // namespace kovir
