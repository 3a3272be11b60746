#pragma once

#include "wordout/docx_document.h"
#include "wordout/word_output.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kovir {

// The folder for the program's temporary files: the documents it hands to the word processor.
QString word_output_folder();

// "Эпикриз Иванов И.И. 22.12.2026 06-30-15": kind, patient, date and time, fit for a file name.
QString word_output_base_name(const QString& kind, const QString& patient, const QDateTime& when);

// Writes bytes into a new file "<base_name>.docx" in folder, or "<base_name> (2).docx" and so on when
// that one exists: no run overwrites another's file. Returns the path written, or none; a file that
// could not be written whole is removed. attempted_path names the file that was tried.
std::optional<QString> write_new_file(const QString& folder, const QString& base_name, const QByteArray& bytes,
                                      QString* attempted_path = nullptr);

// What the .docx run needs from outside the core: reading pictures, and what follows the write.
struct DocxOutputHooks {
    QString folder;
    QString base_name;
    std::function<std::optional<DocxPicture>(const QString& path)> load_picture;
    std::function<void(const QString& path)> written;        // the file is there: open it
    std::function<void(const QString& path)> write_failed;   // path = the file that could not be written
};

// The word processor of this platform: a .docx built in memory, written on release, then opened.
class DocxWordOutput : public WordOutput {
public:
    explicit DocxWordOutput(DocxOutputHooks hooks);

    bool start() override;
    void set_font_size(const QString& points) override;
    using WordOutput::set_font_size;
    void set_bold(bool on) override;
    void set_italic(bool on) override;
    void set_underline(bool on) override;
    void set_alignment(Alignment alignment) override;
    void type_text(const QString& text) override;
    void type_paragraph() override;
    void add_picture(const QString& path) override;
    void release() override;

    // The document as typed so far; none before start() or after release().
    const DocxDocument* document() const { return document_.get(); }

private:
    DocxOutputHooks hooks_;
    std::unique_ptr<DocxDocument> document_;
};

} // namespace kovir
