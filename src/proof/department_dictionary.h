#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace kovir {

// The department's own words, "Док/Словарь.txt": one word a line, UTF-8, shared by every
// workstation on the same data folder. Each copy of the program reads it again when it changed.
class DepartmentDictionary {
public:
    explicit DepartmentDictionary(const QString& doc_dir);

    QString path() const { return path_; }
    const QSet<QString>& words() const { return words_; }

    // Reads the file again when its size or time changed since the last look; true when the
    // words changed. A missing file is an empty dictionary.
    bool refresh();

    // Appends the word under the dictionary's lock, unless it is there already. On failure the
    // text tells the doctor why, and the file is as it was.
    std::optional<QString> add(const QString& word);

    // A word the dictionary can hold: one line, no spaces, some letter in it.
    static bool fits(const QString& word);

private:
    QString path_;
    QString lock_path_;
    QSet<QString> words_;
    qint64 seen_size_ = -1;
    QDateTime seen_time_;
};

} // namespace kovir
