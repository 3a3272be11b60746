#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace kovir {

// The patient's name as one file-name part: control characters become spaces; separators,
// characters that Linux or Windows refuse and leading dots become "_"; the dots of initials stay.
QString file_name_part(const QString& patient_name);

// "<name> dd_mm_yyyy.txt"; the second and later patients of one day whose names give the same
// file name get " (2)", " (3)" before ".txt". At most kMaxFileNameBytes in UTF-8 with the
// temporary's suffix added: a longer name is cut, the date and the number kept.
QString protocol_file_name(const QString& patient_name, const QDate& date, int number_of_day = 1);
inline constexpr qsizetype kMaxFileNameBytes = 255;

// Which of the day's protocol file names of the patient's name is his, from the journal's entries
// of the day (journal_head of each): the patient's own earlier one (the same name and birth date
// registered again replaces it), else the first after those of every other name that gives the
// same file name.
int protocol_number_of_day(const QString& patient_name, const QString& birth_date, const QStringList& heads_of_day);

// What a protocol's file name tells, read back: "Иванов И.И. 01_02_2024 (2).txt" is the patient
// "Иванов И.И." registered on 01.02.2024. A name without that form has no date; its patient is
// the name without ".txt".
struct ProtocolName {
    QString patient;
    std::optional<QDate> date;
};
ProtocolName parse_protocol_name(const QString& file_name);

// True for a name the archive holds protocols under: it ends in ".txt" in any letter case.
bool is_protocol_name(const QString& file_name);

} // namespace kovir
