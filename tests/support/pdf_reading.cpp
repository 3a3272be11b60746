/*
 * Runs poppler's command-line tools on a PDF and turns their output into values a test can
 * compare. The text, page count and font readers parse what run() returns from standard output,
 * while the page renderer goes through a temporary PNG. Failures come back as marker values and
 * not as exceptions, so a test sees them in its comparison. grey_difference needs no tool and
 * compares pictures already loaded.
 */
#include "support/pdf_reading.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kovir::test {

namespace {

std::optional<QString> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started, so a missing tool
    // ends here like a timeout of 60 seconds. The exit code means something only after a normal
    // exit, hence the order.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QStringList pdf_text_lines(const QString& pdf, int first, int last)
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    // The "-" as output file sends the text to standard output, where run() collects it.
    arguments << pdf << QStringLiteral("-");
    const std::optional<QString> text = run(QStringLiteral("pdftotext"), arguments);
    if (!text)
        return {QStringLiteral("<pdftotext failed>")};
    QStringList lines;
    // A form feed ends a page, so it splits lines too. Lines are trimmed for the test only; their
    // indentation is kept.
    for (const QString& line : text->split(QRegularExpression(QStringLiteral("[\n\f]"))))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

int pdf_page_count(const QString& pdf)
{
    const std::optional<QString> info = run(QStringLiteral("pdfinfo"), {pdf});
    if (!info)
        return -1;
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(*info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QStringList pdf_fonts(const QString& pdf)
{
    const std::optional<QString> table = run(QStringLiteral("pdffonts"), {pdf});
    if (!table)
        return {QStringLiteral("<pdffonts failed>")};
    QStringList fonts;
    const QStringList lines = table->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines are the column titles and the dashes under them.
    for (const QString& line : lines.mid(2)) {
        // name, type (may hold spaces), encoding, then emb sub uni and the object id.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Counted from the end because the type varies in length. In "Abc CID TrueType Identity-H
        // yes yes yes 8 0" there are 9 words, and word 4 is emb.
        if (words.size() >= 6)
            fonts << words.first() + QStringLiteral(" emb=") + words.at(words.size() - 5);
    }
    return fonts;
}

QImage pdf_page_image(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    // -singlefile makes the output exactly stem plus ".png", without a page number. The picture is
    // loaded before dir goes and takes the file with it.
    if (!run(QStringLiteral("pdftoppm"),
             {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
              QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
              QStringLiteral("-singlefile"), pdf, stem}))
        return {};
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

double grey_difference(const QImage& a, const QImage& b)
{
    // Pictures that cannot be compared count as the greatest difference, so a test for a small one
    // fails.
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        // Rows may be padded at the end, so each is fetched by its own scan line.
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(int(p[col]) - int(q[col]));
    }
    return sum / (double(x.width()) * x.height());
}

} // namespace kovir::test
