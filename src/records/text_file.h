#pragma once

#include "store/file_access.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kovir {

// Windows-1251 text with CR LF line ends: the journal and the protocol files.

// A character outside the code page becomes "?" (a surrogate pair is one character).
QByteArray encode_cp1251(const QString& text);
QString decode_cp1251(const QByteArray& bytes);

// The text as one line of a journal or a file name: every control character (CR, LF, TAB, NUL,
// ESC, DEL, C1 ...) becomes a space and a lone surrogate "?", so no field can start a line of its own.
QString one_line(const QString& text);

// Each line followed by CR LF, encoded.
QByteArray encode_lines(const QStringList& lines);

// Splits at CR LF; a last line without CR LF still counts; an empty text has no lines.
QStringList split_lines(const QString& text);

// Appends bytes in one write, creating the file when absent (readable by readers alone), and
// flushes them to the disk before it returns. errno_out gets the errno of the failing call.
bool append_to_file(const QString& path, const QByteArray& bytes, QString* error, int* errno_out = nullptr,
                    Readers readers = Readers::OwnerAndGroup);
// The last max_bytes of the file at most (all of it when smaller); empty when it cannot be read.
QByteArray read_tail(const QString& path, qint64 max_bytes);
// Reads the whole file as Windows-1251 and splits it into lines; nullopt when it cannot be read.
std::optional<QStringList> read_lines(const QString& path, QString* error);

} // namespace kovir
