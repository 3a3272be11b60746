#include "wordout/docx_document.h"

#include <QIODevice>
#include <QXmlStreamWriter>

#include <zip.h>

#include <array>
#include <cmath>

namespace kovir {

namespace {

const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kWp = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString kA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kPic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
constexpr qint64 kEmuPerInch = 914400;

quint32 big_endian32(const QByteArray& b, qsizetype at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8)
        | quint32(quint8(b[at + 3]));
}

quint32 little_endian32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8) | (quint32(quint8(b[at + 2])) << 16)
        | (quint32(quint8(b[at + 3])) << 24);
}

std::optional<QSizeF> png_dpi(const QByteArray& b)
{
    qsizetype at = 8;
    while (at + 8 <= b.size()) {
        const quint32 length = big_endian32(b, at);
        const QByteArray type = b.mid(at + 4, 4);
        if (type == "pHYs" && length >= 9 && at + 17 <= b.size()) {
            if (b[at + 16] != 1)  // unit unknown: an aspect ratio only
                return std::nullopt;
            return QSizeF(big_endian32(b, at + 8) * 0.0254, big_endian32(b, at + 12) * 0.0254);
        }
        if (type == "IDAT" || type == "IEND" || length > quint32(b.size()))
            return std::nullopt;
        at += 12 + qsizetype(length);
    }
    return std::nullopt;
}

std::optional<QSizeF> jpeg_dpi(const QByteArray& b)
{
    // JFIF: FF D8, FF E0, length, "JFIF\0", version (2), units, x density (2), y density (2).
    if (b.size() < 18 || quint8(b[2]) != 0xFF || quint8(b[3]) != 0xE0 || b.mid(6, 5) != QByteArray("JFIF\0", 5))
        return std::nullopt;
    const int units = quint8(b[13]);
    const double x = (quint8(b[14]) << 8) | quint8(b[15]);
    const double y = (quint8(b[16]) << 8) | quint8(b[17]);
    if (units == 1)
        return QSizeF(x, y);
    if (units == 2)
        return QSizeF(x * 2.54, y * 2.54);
    return std::nullopt;
}

std::optional<QSizeF> bmp_dpi(const QByteArray& b)
{
    if (b.size() < 46)
        return std::nullopt;
    const double x = qint32(little_endian32(b, 38)) * 0.0254;
    const double y = qint32(little_endian32(b, 42)) * 0.0254;
    return QSizeF(x, y);
}

// Characters XML 1.0 cannot carry are left out; line ends of any kind become one break.
QString clean_text(const QString& text)
{
    const qsizetype n = text.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    QString out(n, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype w = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t u = in[k];
        if (u >= 0x20 && u < 0xD800) {
            dst[w++] = u;
        } else if (u == u'\r') {
            dst[w++] = u'\n';
            if (k + 1 < n && in[k + 1] == u'\n')
                ++k;
        } else if (u == u'\n' || u == u'\t') {
            dst[w++] = u;
        } else if (u < 0x20 || u == 0xFFFE || u == 0xFFFF) {
            continue;
        } else if (QChar::isHighSurrogate(u)) {
            if (k + 1 < n && QChar::isLowSurrogate(in[k + 1])) {
                dst[w++] = u;
                dst[w++] = in[++k];
            }
        } else if (!QChar::isLowSurrogate(u)) {
            dst[w++] = u;
        }
    }
    out.truncate(w);
    return out;
}

QString jc_value(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Center: return QStringLiteral("center");
    case Alignment::Right: return QStringLiteral("right");
    case Alignment::Left: break;
    }
    return QStringLiteral("left");
}

void write_on_off(QXmlStreamWriter& xml, const QString& name, bool on)
{
    xml.writeEmptyElement(kW, name);
    if (!on)
        xml.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("0"));
}

// Element order as the schema wants it: rFonts, b, bCs, i, iCs, sz, szCs, u, lang.
void write_run_properties(QXmlStreamWriter& xml, const DocxDocument::Font& font)
{
    xml.writeStartElement(kW, QStringLiteral("rPr"));
    xml.writeEmptyElement(kW, QStringLiteral("rFonts"));
    const QString family = QString::fromLatin1(DocxDocument::kFontFamily);
    xml.writeAttribute(kW, QStringLiteral("ascii"), family);
    xml.writeAttribute(kW, QStringLiteral("hAnsi"), family);
    xml.writeAttribute(kW, QStringLiteral("cs"), family);
    xml.writeAttribute(kW, QStringLiteral("eastAsia"), family);
    write_on_off(xml, QStringLiteral("b"), font.bold);
    write_on_off(xml, QStringLiteral("bCs"), font.bold);
    write_on_off(xml, QStringLiteral("i"), font.italic);
    write_on_off(xml, QStringLiteral("iCs"), font.italic);
    const QString size = QString::number(font.half_points);
    xml.writeEmptyElement(kW, QStringLiteral("sz"));
    xml.writeAttribute(kW, QStringLiteral("val"), size);
    xml.writeEmptyElement(kW, QStringLiteral("szCs"));
    xml.writeAttribute(kW, QStringLiteral("val"), size);
    xml.writeEmptyElement(kW, QStringLiteral("u"));
    xml.writeAttribute(kW, QStringLiteral("val"), font.underline ? QStringLiteral("single") : QStringLiteral("none"));
    xml.writeEmptyElement(kW, QStringLiteral("lang"));
    xml.writeAttribute(kW, QStringLiteral("val"), QStringLiteral("ru-RU"));
    xml.writeEndElement();
}

// A run's text with its breaks and tabs, as w:t, w:br and w:tab. Written here straight into the
// writer's device: the writer's own escaping, element by element, costs more than packing the file.
void write_text(QXmlStreamWriter& xml, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray raw;
    raw.reserve(utf8.size() + utf8.size() / 8 + 64);
    auto add_piece = [&raw](const char* from, const char* to) {
        if (from == to)
            return;
        raw += (*from == ' ' || to[-1] == ' ') ? QByteArrayView("<w:t xml:space=\"preserve\">") : QByteArrayView("<w:t>");
        const char* plain = from;
        for (const char* c = from; c != to; ++c) {
            const char* entity = *c == '&' ? "&amp;" : *c == '<' ? "&lt;" : *c == '>' ? "&gt;" : nullptr;
            if (!entity)
                continue;
            raw.append(plain, c - plain);
            raw += entity;
            plain = c + 1;
        }
        raw.append(plain, to - plain);
        raw += "</w:t>";
    };
    const char* piece = utf8.constData();
    const char* end = piece + utf8.size();
    for (const char* c = piece; c != end; ++c) {
        if (*c != '\n' && *c != '\t')
            continue;
        add_piece(piece, c);
        raw += *c == '\n' ? QByteArrayView("<w:br/>") : QByteArrayView("<w:tab/>");
        piece = c + 1;
    }
    add_piece(piece, end);
    xml.writeCharacters(QString());  // closes whatever start tag is pending
    xml.device()->write(raw);
}

void write_drawing(QXmlStreamWriter& xml, int index, qint64 cx, qint64 cy, const QString& extension)
{
    const QString id = QString::number(index + 1);
    xml.writeStartElement(kW, QStringLiteral("drawing"));
    xml.writeStartElement(kWp, QStringLiteral("inline"));
    for (const char* side : {"distT", "distB", "distL", "distR"})
        xml.writeAttribute(QLatin1String(side), QStringLiteral("0"));
    xml.writeEmptyElement(kWp, QStringLiteral("extent"));
    xml.writeAttribute(QStringLiteral("cx"), QString::number(cx));
    xml.writeAttribute(QStringLiteral("cy"), QString::number(cy));
    xml.writeEmptyElement(kWp, QStringLiteral("docPr"));
    xml.writeAttribute(QStringLiteral("id"), id);
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Picture ") + id);
    xml.writeStartElement(kWp, QStringLiteral("cNvGraphicFramePr"));
    xml.writeEmptyElement(kA, QStringLiteral("graphicFrameLocks"));
    xml.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    xml.writeEndElement();
    xml.writeStartElement(kA, QStringLiteral("graphic"));
    xml.writeStartElement(kA, QStringLiteral("graphicData"));
    xml.writeAttribute(QStringLiteral("uri"), kPic);
    xml.writeStartElement(kPic, QStringLiteral("pic"));
    xml.writeStartElement(kPic, QStringLiteral("nvPicPr"));
    xml.writeEmptyElement(kPic, QStringLiteral("cNvPr"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("image%1.%2").arg(id, extension));
    xml.writeEmptyElement(kPic, QStringLiteral("cNvPicPr"));
    xml.writeEndElement();
    xml.writeStartElement(kPic, QStringLiteral("blipFill"));
    xml.writeEmptyElement(kA, QStringLiteral("blip"));
    xml.writeAttribute(kR, QStringLiteral("embed"), QStringLiteral("rIdImage") + id);
    xml.writeStartElement(kA, QStringLiteral("stretch"));
    xml.writeEmptyElement(kA, QStringLiteral("fillRect"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(kPic, QStringLiteral("spPr"));
    xml.writeStartElement(kA, QStringLiteral("xfrm"));
    xml.writeEmptyElement(kA, QStringLiteral("off"));
    xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    xml.writeEmptyElement(kA, QStringLiteral("ext"));
    xml.writeAttribute(QStringLiteral("cx"), QString::number(cx));
    xml.writeAttribute(QStringLiteral("cy"), QString::number(cy));
    xml.writeEndElement();
    xml.writeStartElement(kA, QStringLiteral("prstGeom"));
    xml.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    xml.writeEmptyElement(kA, QStringLiteral("avLst"));
    xml.writeEndElement();
    xml.writeEndElement(); // spPr
    xml.writeEndElement(); // pic
    xml.writeEndElement(); // graphicData
    xml.writeEndElement(); // graphic
    xml.writeEndElement(); // inline
    xml.writeEndElement(); // drawing
}

QString content_type_of(const QString& extension)
{
    if (extension == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    return QStringLiteral("image/") + extension;
}

} // namespace

std::optional<QSizeF> image_dpi(const QByteArray& bytes)
{
    std::optional<QSizeF> dpi;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        dpi = png_dpi(bytes);
    else if (bytes.startsWith("\xFF\xD8"))
        dpi = jpeg_dpi(bytes);
    else if (bytes.startsWith("BM"))
        dpi = bmp_dpi(bytes);
    if (!dpi || dpi->width() < 1 || dpi->height() < 1)
        return std::nullopt;
    // Dots per metre stored for a whole number of dots per inch (11811 for 300, 5906 for 150) read as that number.
    auto whole = [](double v) {
        const double r = std::round(v);
        return std::abs(v - r) < 0.02 ? r : v;
    };
    return QSizeF(whole(dpi->width()), whole(dpi->height()));
}

DocxDocument::DocxDocument()
{
    paragraphs_.emplace_back();
}

void DocxDocument::set_alignment(Alignment alignment)
{
    alignment_ = alignment;
    current().alignment = alignment;
}

void DocxDocument::add_text(const QString& text)
{
    const QString clean = clean_text(text);
    if (clean.isEmpty())
        return;
    Paragraph& p = current();
    if (!p.runs.empty() && p.runs.back().picture < 0 && p.runs.back().font == font_)
        p.runs.back().text += clean;
    else
        p.runs.push_back(Run{font_, clean, -1});
}

void DocxDocument::end_paragraph()
{
    current().mark = font_;
    Paragraph next;
    next.alignment = alignment_;
    paragraphs_.push_back(std::move(next));
}

void DocxDocument::add_picture(const DocxPicture& picture)
{
    if (picture.pixels.width() <= 0 || picture.pixels.height() <= 0 || picture.bytes.isEmpty())
        return;
    if (!current().runs.empty())
        end_paragraph();
    const QSizeF dpi = image_dpi(picture.bytes).value_or(QSizeF(96, 96));
    double cx = picture.pixels.width() / dpi.width() * kEmuPerInch;
    double cy = picture.pixels.height() / dpi.height() * kEmuPerInch;
    if (cx > kColumnWidthEmu) {
        cy = cy * kColumnWidthEmu / cx;
        cx = kColumnWidthEmu;
    }
    pictures_.push_back(Picture{picture, std::max<qint64>(1, std::llround(cx)), std::max<qint64>(1, std::llround(cy))});
    current().runs.push_back(Run{font_, {}, int(pictures_.size()) - 1});
}

QByteArray DocxDocument::document_xml() const
{
    QByteArray out;
    qsizetype text_size = 0;
    for (const Paragraph& p : paragraphs_)
        for (const Run& r : p.runs)
            text_size += r.text.size();
    out.reserve(text_size * 2 + qsizetype(paragraphs_.size()) * 700 + 2000);
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(false);
    xml.writeNamespace(kW, QStringLiteral("w"));
    xml.writeNamespace(kR, QStringLiteral("r"));
    xml.writeNamespace(kWp, QStringLiteral("wp"));
    xml.writeNamespace(kA, QStringLiteral("a"));
    xml.writeNamespace(kPic, QStringLiteral("pic"));
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(kW, QStringLiteral("document"));
    xml.writeStartElement(kW, QStringLiteral("body"));
    for (std::size_t k = 0; k < paragraphs_.size(); ++k) {
        const Paragraph& p = paragraphs_[k];
        xml.writeStartElement(kW, QStringLiteral("p"));
        xml.writeStartElement(kW, QStringLiteral("pPr"));
        xml.writeEmptyElement(kW, QStringLiteral("spacing"));
        xml.writeAttribute(kW, QStringLiteral("after"), QStringLiteral("0"));
        xml.writeAttribute(kW, QStringLiteral("line"), QStringLiteral("240"));
        xml.writeAttribute(kW, QStringLiteral("lineRule"), QStringLiteral("auto"));
        xml.writeEmptyElement(kW, QStringLiteral("jc"));
        xml.writeAttribute(kW, QStringLiteral("val"), jc_value(p.alignment));
        // The last paragraph is still open: its mark carries the font now in force.
        write_run_properties(xml, k + 1 == paragraphs_.size() ? font_ : p.mark);
        xml.writeEndElement();
        for (const Run& r : p.runs) {
            xml.writeStartElement(kW, QStringLiteral("r"));
            write_run_properties(xml, r.font);
            if (r.picture >= 0) {
                const Picture& pic = pictures_[std::size_t(r.picture)];
                write_drawing(xml, r.picture, pic.cx, pic.cy, pic.file.extension);
            } else {
                write_text(xml, r.text);
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // A4, margins 30 mm left, 15 mm right, 20 mm top and bottom.
    xml.writeStartElement(kW, QStringLiteral("sectPr"));
    xml.writeEmptyElement(kW, QStringLiteral("pgSz"));
    xml.writeAttribute(kW, QStringLiteral("w"), QStringLiteral("11906"));
    xml.writeAttribute(kW, QStringLiteral("h"), QStringLiteral("16838"));
    xml.writeEmptyElement(kW, QStringLiteral("pgMar"));
    const std::pair<const char*, const char*> margins[] = {
        {"top", "1134"}, {"right", "850"}, {"bottom", "1134"}, {"left", "1701"},
        {"header", "708"}, {"footer", "708"}, {"gutter", "0"}};
    for (const auto& [side, twips] : margins)
        xml.writeAttribute(kW, QLatin1String(side), QLatin1String(twips));
    xml.writeEndElement();
    xml.writeEndElement(); // body
    xml.writeEndElement(); // document
    xml.writeEndDocument();
    return out;
}

QByteArray DocxDocument::package() const
{
    std::vector<std::pair<QByteArray, QByteArray>> parts;  // name, content; alive until zip_close()

    {
        QByteArray types;
        QXmlStreamWriter xml(&types);
        xml.writeStartDocument(QStringLiteral("1.0"), true);
        const QString ns = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
        xml.writeDefaultNamespace(ns);
        xml.writeStartElement(ns, QStringLiteral("Types"));
        auto add_default = [&](const QString& ext, const QString& type) {
            xml.writeEmptyElement(ns, QStringLiteral("Default"));
            xml.writeAttribute(QStringLiteral("Extension"), ext);
            xml.writeAttribute(QStringLiteral("ContentType"), type);
        };
        add_default(QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        add_default(QStringLiteral("xml"), QStringLiteral("application/xml"));
        QStringList extensions;
        for (const Picture& pic : pictures_)
            if (!extensions.contains(pic.file.extension))
                extensions << pic.file.extension;
        for (const QString& ext : extensions)
            add_default(ext, content_type_of(ext));
        xml.writeEmptyElement(ns, QStringLiteral("Override"));
        xml.writeAttribute(QStringLiteral("PartName"), QStringLiteral("/word/document.xml"));
        xml.writeAttribute(QStringLiteral("ContentType"),
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
        xml.writeEndElement();
        xml.writeEndDocument();
        parts.emplace_back("[Content_Types].xml", types);
    }

    const QString rels_ns = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
    auto relationships = [&](const std::vector<std::array<QString, 3>>& rows) {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.writeStartDocument(QStringLiteral("1.0"), true);
        xml.writeDefaultNamespace(rels_ns);
        xml.writeStartElement(rels_ns, QStringLiteral("Relationships"));
        for (const auto& row : rows) {
            xml.writeEmptyElement(rels_ns, QStringLiteral("Relationship"));
            xml.writeAttribute(QStringLiteral("Id"), row[0]);
            xml.writeAttribute(QStringLiteral("Type"), row[1]);
            xml.writeAttribute(QStringLiteral("Target"), row[2]);
        }
        xml.writeEndElement();
        xml.writeEndDocument();
        return out;
    };
    parts.emplace_back("_rels/.rels",
        relationships({{QStringLiteral("rId1"),
            QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"),
            QStringLiteral("word/document.xml")}}));
    parts.emplace_back("word/document.xml", document_xml());
    std::vector<std::array<QString, 3>> image_rows;
    for (std::size_t k = 0; k < pictures_.size(); ++k) {
        const QString name = QStringLiteral("media/image%1.%2").arg(k + 1).arg(pictures_[k].file.extension);
        image_rows.push_back({QStringLiteral("rIdImage%1").arg(k + 1),
            QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"), name});
        parts.emplace_back(QByteArray("word/") + name.toUtf8(), pictures_[k].file.bytes);
    }
    parts.emplace_back("word/_rels/document.xml.rels", relationships(image_rows));

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        zip_error_fini(&error);
        return {};
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    zip_source_keep(buffer);  // read the packed bytes back after zip_close()
    bool ok = true;
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        if (!source) {
            ok = false;
            break;
        }
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            break;
        }
        // Pictures are packed already; text parts deflate at zlib's default level.
        const bool is_media = name.startsWith("word/media/");
        zip_set_file_compression(archive, zip_uint64_t(index), is_media ? ZIP_CM_STORE : ZIP_CM_DEFLATE, is_media ? 0 : 6);
    }
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }
    QByteArray result;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_open(buffer) == 0) {
        if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            result.resize(qsizetype(stat.size));
            if (zip_source_read(buffer, result.data(), stat.size) != zip_int64_t(stat.size))
                result.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return result;
}

} // namespace kovir
