#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace kovir::test {

// A PDF as real readers see it (poppler's tools).

// The text pdftotext reads from the pages first .. last (all when 0), one entry per line, empty
// lines left out; "<pdftotext failed>" when it cannot read the file.
QStringList pdf_text_lines(const QString& pdf, int first = 0, int last = 0);
// The page count pdfinfo reads; -1 when it cannot.
int pdf_page_count(const QString& pdf);
// Each font of the file as pdffonts lists it: "name emb=yes|no".
QStringList pdf_fonts(const QString& pdf);
// One page rendered by pdftoppm in grey at dpi; a null image when it cannot.
QImage pdf_page_image(const QString& pdf, int page, int dpi);
// How far two pictures of one size are apart: the mean difference of their grey levels, 0 .. 255.
double grey_difference(const QImage& a, const QImage& b);

} // namespace kovir::test
