#pragma once

#include "wordout/docx_document.h"
#include "wordout/paged_document.h"
#include "wordout/word_output.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFormat>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

namespace kovir {

// The block property that keeps a paragraph on the page of the next one.
inline constexpr int kKeepWithNextProperty = QTextFormat::UserProperty + 1;

struct PagedOutputHooks {
    std::function<std::optional<DocxPicture>(const QString& path)> load_picture;
    // The laid-out pages, once the run is released: to preview, print or save.
    std::function<void(std::shared_ptr<PagedDocument> pages)> finished;
    // The least text one thread lays out and paints where a long document is laid out in parts.
    int part_characters = kPartCharacters;
};

// The paged renderer: the word processor's calls carried out by a cursor in a QTextDocument, which
// is then cut into pages to paint onto any paged device (the preview, a printer, a PDF file).
class PagedWordOutput : public WordOutput {
public:
    explicit PagedWordOutput(PagedOutputHooks hooks);
    ~PagedWordOutput() override;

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

    // The pages of the last released run; none before.
    std::shared_ptr<PagedDocument> pages() const { return pages_; }

private:
    void close_paragraph();

    PagedOutputHooks hooks_;
    std::unique_ptr<QTextDocument> text_;
    QTextCursor cursor_;
    QTextCharFormat font_;
    QTextCharFormat mark_; // the font of the current paragraph's mark
    QTextBlockFormat paragraph_;
    bool paragraph_changed_ = false; // since the current paragraph took it
    QString running_header_;
    bool numbered_ = false;
    int picture_count_ = 0;
    std::shared_ptr<PagedDocument> pages_;
};

} // namespace kovir
