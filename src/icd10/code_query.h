#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kovir::icd10 {

// How a doctor's typing is read as a code. Spaces are dropped and case does not matter ("l 40.0").
// The first letter may come out Cyrillic: one that looks like a Latin capital (А В Е К М Н О Р С Т Х)
// means that letter ("В86" is B86, "А51" is A51); any other means the Latin key it shares on the
// Russian keyboard layout ("Д40" is L40, "У10" is E10). After the letter only digits and a point
// follow; the layout's point key ("ю"), "б" and a comma count as the point, and a missing point is
// put after the category ("L400" is L40.0).

// The code prefix a typed text asks for ("L", "L4", "L40.", "L40.0"), or nothing when it is no
// code. A lone Cyrillic letter is no code: it starts a word of a title.
std::optional<QString> code_prefix(QStringView typed);

// The whole code a typed text names, a category ("L40") or a subcategory ("L40.0", "S02.00"), in
// the directory's spelling; nothing when the text is no such code.
std::optional<QString> canonical_code(QStringView typed);

} // namespace kovir::icd10
