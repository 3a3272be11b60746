#pragma once

#include <QString>

namespace kovir {

// The one plain-text document of the case. Texts speak CR LF, whatever the widget keeps inside.
class Document {
public:
    virtual ~Document() = default;
    virtual QString get_document_text() const = 0;
    virtual void set_document_text(const QString& text) = 0;
    virtual void append_to_document(const QString& text) = 0;
};

// The document held in memory, for tools that register or render without a main window.
class TextDocument : public Document {
public:
    QString get_document_text() const override { return text_; }
    void set_document_text(const QString& text) override { text_ = text; }
    void append_to_document(const QString& text) override { text_ += text; }

private:
    QString text_;
};

} // namespace kovir
