#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kovir {

// What was printed is kept: the PDF of every print in "Док/Печать", named as the protocol of the
// patient would be, plus the time: "Иванов И.И. 22_12_2026 10-30-00.pdf".

// The name of the print made at when; kind stands in for a patient with no name. number_of_day
// tells the patient from namesakes registered the same day, as the protocol's name does.
QString kept_print_name(const QString& patient, const QString& kind, const QDateTime& when, int number_of_day = 1);

// Writes the PDF under a new name in folder (made when missing, inside an existing "Док" only),
// through a temporary file that takes the name once it is whole. The path, or none with the file
// tried in *attempted.
std::optional<QString> keep_print(const QString& folder, const QString& name, const QByteArray& pdf,
                                  QString* attempted = nullptr);

// The latest kept print of the protocol file protocol_name ("Иванов И.И. 22_12_2026.txt"); none
// when it has none.
std::optional<QString> latest_kept_print(const QString& folder, const QString& protocol_name);

// The message when the print could not be kept.
QString print_not_kept_text(const QString& path);

} // namespace kovir
