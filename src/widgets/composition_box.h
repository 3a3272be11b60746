#pragma once

#include "widgets/plain_text_box.h"

namespace kovir {

// A dialog's own multi-line text, composed from picks and edited by hand before it goes into the
// document. Texts in and out speak CR LF, whatever the widget keeps inside.
class CompositionBox : public PlainTextBox {
    Q_OBJECT
public:
    explicit CompositionBox(const char* object_name, QWidget* parent = nullptr);

    QString text() const;
    void set_text(const QString& text);
    // Adds text at the end as one step of the undo history, wherever the cursor stands.
    void append_text(const QString& text);
    // Empties the text; the doctor can undo it like any edit.
    void clear_text();
};

} // namespace kovir
