#pragma once

#include "wordout/docx_document.h"
#include "wordout/word_output.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kovir {

// Makes the run of one command; kind and patient name the file a doctor may keep.
using WordOutputFactory = std::function<std::unique_ptr<WordOutput>(const QString& kind, const QString& patient)>;

// The word processor of this platform: a new .docx in the program's temporary folder, opened with the
// user's word processor on release. A file that cannot be written, or that no program opens, is
// reported in a message over message_parent naming the file.
std::unique_ptr<WordOutput> open_word_processor(QWidget* message_parent, const QString& kind, const QString& patient,
                                                const QDateTime& when);
WordOutputFactory word_processor_factory(QWidget* message_parent);

// A picture file as the document embeds it; none when the file is missing or no picture.
std::optional<DocxPicture> load_picture_file(const QString& path);

// The messages when the document cannot be written (why, when known, ends it), or no program opens it.
QString word_file_not_written_text(const QString& path, const QString& why = QString());
QString word_file_not_opened_text(const QString& path);

} // namespace kovir
