#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kovir {

// A protocol as the folder lists it: what tells the index that it changed.
struct ProtocolFile {
    QString name;
    qint64 size = 0;
    qint64 mtime = 0; // nanoseconds since the epoch
};

// The protocols of folder: names ending in ".txt", regular files or links that stay inside the
// folder (as for the name search). False when the folder cannot be listed. One pass over the
// folder with one status call per file, which is what listing it with sizes and times costs.
bool list_protocol_files(const QString& folder, QList<ProtocolFile>& files);

// Reads a protocol whole; size and mtime are those of what was read.
bool read_protocol_file(const QString& path, QByteArray& text, qint64& mtime);

} // namespace kovir
