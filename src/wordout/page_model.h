#pragma once

#include "wordout/printed_page.h"
#include "wordout/word_output.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kovir {

// The printed copy as every way out makes it: paragraphs of runs, the pictures, the page furniture.
struct PageFont {
    int half_points = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool superscript = false;
    bool operator==(const PageFont&) const = default;
};

struct PageRun {
    PageFont font;
    QString text; // '\n' breaks the line, '\t' is a tab
    int picture = -1; // index into PageModel::pictures, or -1 for text
    bool operator==(const PageRun&) const = default;
};

struct PageParagraph {
    Alignment alignment = Alignment::Left;
    bool keep_with_next = false;
    PageFont mark; // the font of the paragraph mark: the height of an empty paragraph
    std::vector<PageRun> runs;
    bool operator==(const PageParagraph&) const = default;
};

struct PagePicture {
    QByteArray bytes;
    QString extension; // "png", "jpeg", "gif" or "bmp"
    PictureExtent extent;
};

struct PageModel {
    std::vector<PageParagraph> paragraphs; // the last one is the paragraph still being typed
    std::vector<PagePicture> pictures;
    QString running_header; // at the top of every page from the second on; empty: none
    bool numbered = false; // every page has its number at the bottom
};

// Text as a paragraph holds it: characters XML 1.0 cannot carry left out, a lone surrogate too,
// and every line end (CR LF, CR, LF) one '\n'.
QString page_text(const QString& text);

// "стр. 2 из 3": the words before the page and before the page count.
inline const QString kPageNumberLead = QStringLiteral("стр. ");
inline const QString kPageCountLead = QStringLiteral(" из ");
QString page_number_text(int page, int pages);

} // namespace kovir
