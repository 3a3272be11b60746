#pragma once

#include "wordout/word_output.h"

#include <QStringList>

namespace kovir {

// Keeps every call as a readable line ("size 12", "bold 1", "text «…»", "paragraph",
// "picture /p.png" or "picture /p.png 3.5 cm"), for tests and tools.
class RecordingWordOutput : public WordOutput {
public:
    explicit RecordingWordOutput(bool can_start = true) : can_start_(can_start) { }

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

    const QStringList& calls() const { return calls_; }
    int runs() const { return runs_; }

private:
    bool can_start_;
    int runs_ = 0;
    QStringList calls_;
};

} // namespace kovir
