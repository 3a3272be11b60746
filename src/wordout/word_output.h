#pragma once

#include <QString>

namespace kovir {

// Paragraph alignment of the word processor.
enum class Alignment { Left = 0, Center = 1, Right = 2 };

// One run of the word processor: a new document that the program types into and leaves open.
// A setting stays in force until set again; a new paragraph keeps the font and alignment.
// An operation that fails is skipped; the caller goes on with its next step. When start() fails,
// every later call does nothing.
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
    virtual void set_alignment(Alignment alignment) = 0;
    // Inserts text at the insertion point; CR LF inside it breaks the line within the paragraph.
    virtual void type_text(const QString& text) = 0;
    // Ends the current paragraph and begins a new one.
    virtual void type_paragraph() = 0;
    // Inserts the picture file inline at the insertion point.
    virtual void add_picture(const QString& path) = 0;
    // Lets go of the run; the document stays open for the user.
    virtual void release() = 0;
};

} // namespace kovir
