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

// Names of the files in folder that match, sorted by name; one scan of the folder. Only regular
// files that resolve inside the folder count: a link that points elsewhere is left out.
QStringList find_protocols(const QString& folder, const QString& typed);

// True when path is a regular file inside folder once every link is resolved.
bool is_protocol_file(const QString& folder, const QString& path);

// False when the protocol folder is gone or cannot be listed (a network share not mounted): a
// search there would wrongly say that nothing is found.
bool protocol_folder_reachable(const QString& folder);
// The message that says so, naming the folder.
QString unreachable_folder_message(const QString& folder);

} // namespace kovir
