#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace kovir {

// What a protocol's file name tells: "Иванов И.И. 01_02_2024.txt" is the patient "Иванов И.И."
// registered on 01.02.2024. A second patient's file of the same name and day may carry " (2)"
// before the extension. A name without that form has no date; its patient is the name without ".txt".
struct ProtocolName {
    QString patient;
    std::optional<QDate> date;
};

ProtocolName parse_protocol_name(const QString& file_name);

// True for a name the archive holds protocols under: it ends in ".txt" in any letter case.
bool is_protocol_name(const QString& file_name);

} // namespace kovir
