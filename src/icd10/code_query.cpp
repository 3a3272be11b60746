#include "icd10/code_query.h"

namespace kovir::icd10 {

namespace {

// The Latin capital a first letter stands for: itself, its Cyrillic look-alike, or the key it
// shares on the Russian layout. 0 when it stands for none.
char latin_letter(QChar ch, bool& cyrillic)
{
    const ushort u = ch.unicode();
    cyrillic = false;
    if (u >= 'A' && u <= 'Z')
        return char(u);
    if (u >= 'a' && u <= 'z')
        return char(u - ('a' - 'A'));
    ushort upper = u;
    if (u >= 0x0430 && u <= 0x044F)
        upper = u - 0x20;
    else if (u == 0x0451)
        upper = 0x0401;
    if (upper < 0x0401 || upper > 0x042F)
        return 0;
    cyrillic = true;
    // А..Я in alphabetical order: the look-alike where there is one, else the layout's key; the
    // letters on punctuation keys (Х aside, a look-alike) stand for nothing.
    static constexpr char kLetters[] = {
        'A', // А
        0, // Б
        'B', // В
        'U', // Г
        'L', // Д
        'E', // Е
        0, // Ж
        'P', // З
        'B', // И
        'Q', // Й
        'K', // К
        'K', // Л
        'M', // М
        'H', // Н
        'O', // О
        'G', // П
        'P', // Р
        'C', // С
        'T', // Т
        'E', // У
        'A', // Ф
        'X', // Х
        'W', // Ц
        'X', // Ч
        'I', // Ш
        'O', // Щ
        0, // Ъ
        'S', // Ы
        'M', // Ь
        0, // Э
        0, // Ю
        'Z', // Я
    };
    static_assert(sizeof kLetters == 0x042F - 0x0410 + 1);
    if (upper == 0x0401) // Ё sits on the backquote key
        return 0;
    return kLetters[upper - 0x0410];
}

bool is_point(QChar ch)
{
    const ushort u = ch.unicode();
    return u == '.' || u == ',' || u == 0x044E || u == 0x042E || u == 0x0431 || u == 0x0411; // ю Ю б Б
}

// The letter and what follows it, spaces dropped, the point in place; nothing when the text does
// not read as the start of a code.
std::optional<QString> read_code(QStringView typed, bool& cyrillic, int& digits)
{
    QString code;
    code.reserve(8);
    digits = 0;
    bool point = false;
    int after_point = 0;
    for (const QChar ch : typed) {
        if (ch.isSpace())
            continue;
        if (code.isEmpty()) {
            const char letter = latin_letter(ch, cyrillic);
            if (!letter)
                return std::nullopt;
            code += QLatin1Char(letter);
            continue;
        }
        if (is_point(ch)) {
            if (point || digits != 2)
                return std::nullopt;
            point = true;
            code += QLatin1Char('.');
            continue;
        }
        if (ch.unicode() < '0' || ch.unicode() > '9')
            return std::nullopt;
        if (digits == 2 && !point) { // "L400": the point left out
            point = true;
            code += QLatin1Char('.');
        }
        if (point) {
            if (++after_point > 2)
                return std::nullopt;
        } else {
            ++digits;
        }
        code += ch;
    }
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

} // namespace

std::optional<QString> code_prefix(QStringView typed)
{
    bool cyrillic = false;
    int digits = 0;
    std::optional<QString> code = read_code(typed, cyrillic, digits);
    if (code && cyrillic && digits == 0)
        return std::nullopt;
    return code;
}

std::optional<QString> canonical_code(QStringView typed)
{
    bool cyrillic = false;
    int digits = 0;
    std::optional<QString> code = read_code(typed, cyrillic, digits);
    if (!code || digits != 2 || code->endsWith(QLatin1Char('.')))
        return std::nullopt;
    return code;
}

} // namespace kovir::icd10
