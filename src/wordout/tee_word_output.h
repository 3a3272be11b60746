/*
 * Repeats every call of the output interface on two outputs, so one pass over a document can feed
 * both. Apart from start, which has to combine two results, the calls go through one helper that
 * fixes their order. No state is kept here beyond the references to the two outputs.
 */
#pragma once

#include "wordout/word_output.h"

namespace kovir {

// One sequence of calls, two ways out: every call goes to both, the first one first.
class TeeWordOutput : public WordOutput {
public:
    // Holds references only: both outputs belong to the caller and must outlive this object.
    TeeWordOutput(WordOutput& first, WordOutput& second) : first_(first), second_(second) { }

    bool start() override
    {
        // Both are started before the results are combined; writing the calls into the || itself
        // would skip the second whenever the first succeeds. One success is enough, and an output
        // that failed still gets the later calls, which the interface requires it to ignore.
        const bool a = first_.start();
        const bool b = second_.start();
        return a || b;
    }
    void set_font_size(const QString& points) override
    {
        both([&](WordOutput& o) { o.set_font_size(points); });
    }
    using WordOutput::set_font_size;
    void set_bold(bool on) override
    {
        both([&](WordOutput& o) { o.set_bold(on); });
    }
    void set_italic(bool on) override
    {
        both([&](WordOutput& o) { o.set_italic(on); });
    }
    void set_underline(bool on) override
    {
        both([&](WordOutput& o) { o.set_underline(on); });
    }
    void set_superscript(bool on) override
    {
        both([&](WordOutput& o) { o.set_superscript(on); });
    }
    void set_alignment(Alignment alignment) override
    {
        both([&](WordOutput& o) { o.set_alignment(alignment); });
    }
    void set_keep_with_next(bool on) override
    {
        both([&](WordOutput& o) { o.set_keep_with_next(on); });
    }
    void type_text(const QString& text) override
    {
        both([&](WordOutput& o) { o.type_text(text); });
    }
    void type_paragraph() override
    {
        both([](WordOutput& o) { o.type_paragraph(); });
    }
    void add_picture(const QString& path, std::optional<double> width_cm) override
    {
        both([&](WordOutput& o) { o.add_picture(path, width_cm); });
    }
    void number_pages() override
    {
        both([](WordOutput& o) { o.number_pages(); });
    }
    void set_running_header(const QString& text) override
    {
        both([&](WordOutput& o) { o.set_running_header(text); });
    }
    void release() override
    {
        both([](WordOutput& o) { o.release(); });
    }

private:
    // Runs the call on each output before returning, so the lambdas may capture the caller's
    // arguments by reference.
    template <typename Call>
    void both(Call call)
    {
        call(first_);
        call(second_);
    }

    WordOutput& first_;
    WordOutput& second_;
};

} // namespace kovir
