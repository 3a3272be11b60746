/*
 * Prepares strings for the page model: typed text is filtered in one pass over its UTF-16 units,
 * and page numbers are put together from the shared lead words.
 */
#include "wordout/page_model.h"

namespace kovir {

QString page_text(const QString& text)
{
    const qsizetype n = text.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    // No input unit yields more than one output unit, so n units are room enough; truncate cuts
    // the unused rest.
    QString out(n, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype w = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t u = in[k];
        if (u >= 0x20 && u < 0xD800) {
            dst[w++] = u;
        } else if (u == u'\r') {
            dst[w++] = u'\n';
            // Skips the LF of a CR LF pair, which would otherwise give a second line break.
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

QString page_number_text(int page, int pages)
{
    return kPageNumberLead + QString::number(page) + kPageCountLead + QString::number(pages);
}

} // namespace kovir
