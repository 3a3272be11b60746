#include "icd10/title_words.h"

namespace kovir::icd10 {

QString fold_text(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (const QChar ch : text)
        *out++ = fold_char(ch);
    return folded;
}

} // namespace kovir::icd10
