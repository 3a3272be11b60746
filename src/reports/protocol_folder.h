#pragma once

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>

namespace kovir {

// The protocol files of "Док/Прот", listed once, so that looking for the protocol of each of
// 100,000 entries asks the disk only for those that exist.
class ProtocolFolder {
public:
    explicit ProtocolFolder(const QString& path);

    bool is_empty() const { return names_.isEmpty(); }
    // Whether any protocol was registered on that day: the cheap test before the name is made.
    bool has_day(const QDate& registered) const { return days_.contains(registered); }

    bool has(const QString& file_name) const { return names_.contains(file_name); }
    // Whether namesakes of that day have numbered protocols beside this first one's name.
    bool has_namesakes(const QString& first_file_name) const { return numbered_.contains(first_file_name); }

    // The code line of the protocol of this file name: the text after "МКБ-10 №  ", trimmed;
    // nothing when there is no such protocol, no such line or no text on it.
    std::optional<QString> code_line(const QString& file_name) const;

private:
    QString path_;
    QSet<QString> names_;
    QSet<QDate> days_;
    QSet<QString> numbered_; // "<name> dd_mm_yyyy.txt" of each "<name> dd_mm_yyyy (n).txt"
};

// The text after "МКБ-10 №  " on the first line of a protocol's Windows-1251 bytes that begins so, trimmed.
std::optional<QString> protocol_code_line(const QByteArray& protocol);

} // namespace kovir
