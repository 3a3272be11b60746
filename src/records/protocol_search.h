#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kovir {

// The pattern typed + "*.txt": a prefix of the name in any letter case (Cyrillic too), "ё" and "е"
// as one letter, with the user's "*" and "?" as wildcards. A typed path separator matches nothing, so the search never
// leaves its folder.
class ProtocolPattern {
public:
    explicit ProtocolPattern(const QString& typed);
    bool matches(QStringView file_name) const;

private:
    QString folded_; // the whole pattern, case-folded, "ё" as "е"
    bool never_ = false;
};

// Names of the files in folder that match, sorted by name; one scan of the folder.
QStringList find_protocols(const QString& folder, const QString& typed);

} // namespace kovir
