#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace kovir::test {

// An archive of protocols as a department makes them over the years: epicrises of 1 to 3 KB in
// Windows-1251 with CR LF, their words drawn unevenly from clinical phrases (a common diagnosis in
// many, a rare drug in few), named "Фамилия И.О. dd_mm_yyyy.txt" like registration names them.
// The same count and seed always give the same archive.
struct ProtocolArchive {
    static constexpr quint32 kSeed = 26;

    // Writes count protocols into folder (made when missing) on a few threads; returns their names.
    static QStringList write(const QString& folder, int count, quint32 seed = kSeed);

    // Protocol i's name and text; every protocol holds the marker words "метка<k>" for each k
    // dividing i + 1 from 2 to 9, so a test knows how many hold a marker without reading them.
    static QString file_name(int i, int count, quint32 seed = kSeed);
    static QByteArray text(int i, quint32 seed = kSeed);
    static QDate date(int i, int count);
};

} // namespace kovir::test
