#include "textsearch/cp1251_words.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kovir {

const Cp1251Words::Table& Cp1251Words::table()
{
    // Built from the code page itself, so every letter it holds (Ukrainian and Serbian ones too)
    // folds the way Qt folds it.
    static const Table built = [] {
        Table t;
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            QStringDecoder decode("windows-1251");
            const QString ch = decode(QByteArrayView(&byte, 1));
            if (ch.size() != 1)
                continue;
            t.to_unicode[b] = ch.at(0).unicode();
            t.from_unicode[ch.at(0).unicode()] = static_cast<unsigned char>(b);
            if (!ch.at(0).isLetterOrNumber())
                continue;
            QChar lower = ch.at(0).toLower();
            if (lower == QChar(u'ё'))
                lower = QChar(u'е');
            if (!QChar::isPrint(lower.unicode()) || (lower.isNumber() && !(lower >= u'0' && lower <= u'9')))
                continue; // superscripts and the like are no word
            QStringEncoder encode("windows-1251");
            const QByteArray folded = encode(QString(lower));
            if (encode.hasError() || folded.size() != 1)
                continue;
            const auto f = static_cast<unsigned char>(folded.at(0));
            t.fold[b] = f;
            t.cyrillic[f] = lower.script() == QChar::Script_Cyrillic;
        }
        return t;
    }();
    return built;
}

QString Cp1251Words::decode(QByteArrayView bytes)
{
    const Table& t = table();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = t.to_unicode[static_cast<unsigned char>(bytes[i])];
    return text;
}

QByteArray Cp1251Words::encode(QStringView text)
{
    const Table& t = table();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const unsigned char b = t.from_unicode[c];
        if (b != 0 || c == 0) {
            bytes.append(static_cast<char>(b));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append('?');
    }
    return bytes;
}

bool Cp1251Words::has_cyrillic(const QByteArray& folded_word)
{
    for (const char c : folded_word)
        if (is_cyrillic(static_cast<unsigned char>(c)))
            return true;
    return false;
}

QList<QByteArray> folded_words(const QString& text)
{
    // Composed first, so a typed "е" with a combining diaeresis is the letter "ё"; outside the
    // code page a character is no letter of a protocol, and its "?" keeps it a separator.
    const QByteArray bytes = Cp1251Words::encode(text.normalized(QString::NormalizationForm_C));
    QList<QByteArray> words;
    Cp1251Words::for_each(bytes.constData(), bytes.size(), [&](qsizetype, qsizetype, const char* w, int n) {
        words.append(QByteArray(w, n));
        return true;
    });
    return words;
}

} // namespace kovir
