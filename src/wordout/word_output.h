#pragma once

#include <QString>

#include <optional>

namespace kovir {

// Paragraph alignment of the word processor.
enum class Alignment { Left = 0, Center = 1, Right = 2 };

// One run of the word processor: a new document that the program types into and leaves open.
// A setting stays in force until set again; a new paragraph keeps the font and the paragraph's
// settings (alignment, keep with next). An operation that fails is skipped; the caller goes on
// with its next step. When start() fails, every later call does nothing.
class WordOutput {
public:
    virtual ~WordOutput() = default;

    // Creates the application, shows it and adds a new empty document.
    virtual bool start() = 0;
    // Size in points as the lists hold it ("6" .. "28"); text that is no size is skipped.
    virtual void set_font_size(const QString& points) = 0;
    void set_font_size(int points) { set_font_size(QString::number(points)); }
    virtual void set_bold(bool on) = 0;
    virtual void set_italic(bool on) = 0;
    virtual void set_underline(bool on) = 0;
    // Text typed afterwards is raised and smaller, as the 12 of 10^12.
    virtual void set_superscript(bool on) = 0;
    virtual void set_alignment(Alignment alignment) = 0;
    // The paragraph at the insertion point ends on the page where the next one begins.
    virtual void set_keep_with_next(bool on) = 0;
    // Inserts text at the insertion point; CR LF inside it breaks the line within the paragraph.
    virtual void type_text(const QString& text) = 0;
    // Ends the current paragraph and begins a new one.
    virtual void type_paragraph() = 0;
    // Inserts the picture file inline at the insertion point, width_cm wide when given, else at
    // its own size up to 4 cm; never wider than the text column nor taller than the text area.
    virtual void add_picture(const QString& path, std::optional<double> width_cm) = 0;
    // Every page gets its number at the bottom: "стр. 2 из 3".
    virtual void number_pages() = 0;
    // Every page from the second on gets text at its top.
    virtual void set_running_header(const QString& text) = 0;
    // Lets go of the run; the document stays open for the user.
    virtual void release() = 0;
};

} // namespace kovir
