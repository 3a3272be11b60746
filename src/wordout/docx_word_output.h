#pragma once

#include "wordout/docx_document.h"
#include "wordout/word_output.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kovir {

// The folder of the user's own for the documents handed to the word processor: "kovir/print" in
// the user's cache folder, open to its owner alone.
QString word_output_folder();

// Makes folder when it is missing and leaves it open to its owner alone (mode 700); false when it
// cannot be made so, or belongs to another user.
bool make_private_folder(const QString& folder);

// Removes the files in folder last written before the week up to now: the word processor has long
// had them. Returns how many were removed.
int remove_old_printed_files(const QString& folder, const QDateTime& now);

// "Эпикриз Иванов И.И. 22.12.2026 06-30-15": kind, patient, date and time, fit for a file name.
QString word_output_base_name(const QString& kind, const QString& patient, const QDateTime& when);

// Writes bytes into a new file "<base_name>.docx" in folder, readable by its owner alone, or
// "<base_name> (2).docx" and so on when that one exists: no run overwrites another's file. The
// folder is made private first. Returns the path written, or none; a file that could not be written
// whole is removed. attempted_path names the file that was tried.
std::optional<QString> write_new_file(const QString& folder, const QString& base_name, const QByteArray& bytes,
                                      QString* attempted_path = nullptr);

// What the .docx run needs from outside the core: reading pictures, and what follows the write.
struct DocxOutputHooks {
    QString folder;
    QString base_name;
    std::function<std::optional<DocxPicture>(const QString& path)> load_picture;
    std::function<void(const QString& path)> written; // the file is there: open it
    // path = the file that could not be written; why, in Russian, when it is known
    std::function<void(const QString& path, const QString& why)> write_failed;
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
    void set_superscript(bool on) override;
    void set_alignment(Alignment alignment) override;
    void set_keep_with_next(bool on) override;
    void type_text(const QString& text) override;
    void type_paragraph() override;
    void add_picture(const QString& path, std::optional<double> width_cm) override;
    void number_pages() override;
    void set_running_header(const QString& text) override;
    void release() override;

    // The document as typed so far; none before start() or after release().
    const DocxDocument* document() const { return document_.get(); }

private:
    template <typename Change>
    void change_font(Change change);

    DocxOutputHooks hooks_;
    std::unique_ptr<DocxDocument> document_;
};

} // namespace kovir
