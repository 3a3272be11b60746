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

    // The code line of the protocol that registration made for this name on this day (number_of_day
    // as protocol_file_name takes it): the text after "МКБ-10 №  ", trimmed; nothing when there is
    // no such protocol, no such line or no text on it.
    std::optional<QString> code_line(const QString& patient_name, const QDate& registered, int number_of_day) const;

private:
    QString path_;
    QSet<QString> names_;
    QSet<QDate> days_;
};

// The text after "МКБ-10 №  " on the first line of a protocol's Windows-1251 bytes that begins so, trimmed.
std::optional<QString> protocol_code_line(const QByteArray& protocol);

} // namespace kovir
