#pragma once

#include "textsearch/text_match.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace kovir {

// At most this many found protocols are shown; the rest are counted.
inline constexpr int kShownProtocols = 500;

struct TextSearchRequest {
    QString words; // the "Текст" box as typed
    QString name_prefix; // the name box: the beginning of the file name, empty for any
    std::optional<QDate> from; // registered on or after; nullopt: open
    std::optional<QDate> to; // registered on or before; nullopt: open
    int limit = kShownProtocols;
};

struct FoundProtocol {
    QString file_name;
    QDate date; // of the registration, from the file name (else the file's time)
    QString line; // the matching line of the text, cut around the found words
    QList<TextMark> line_marks;
    QList<TextMark> name_marks; // in file_name
};

struct TextSearchResult {
    qint64 total = 0; // every protocol found; at most limit of them in shown
    QList<FoundProtocol> shown; // newest first
    bool complete = true; // false: the index was still being made, only indexed of listed were looked at
    qint64 indexed = 0;
    qint64 listed = 0;
    bool folder_unreachable = false; // the protocol folder is gone: nothing was looked at
    QString failure; // the index could neither be read nor made (a message for the doctor)
};

} // namespace kovir
