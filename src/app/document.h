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

} // namespace kovir
