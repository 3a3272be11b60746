/*
 * Types the letterhead into a WordOutput, either from the dialog's draft or from the settings
 * store. Both paths place the picture first, then bring each line to a ShapedLine and hand it to
 * shape_line, so the two differ mainly in how font styles are switched. The draft path starts and
 * releases its own run and may write the picture path to the store; the store path just reads
 * settings and types into a run its caller has started.
 */
#include "wordout/letterhead_rendering.h"

#include "store/settings_store.h"
#include "store/store_layout.h"
#include "wordout/printed_page.h"
#include "wordout/word_output.h"

#include <algorithm>

namespace kovir {

namespace {

// A stored count that is no whole number reads as 0; it is held to the largest its list offers.
int whole_number(const QString& text, int largest)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Empty text, letters, fractions and numbers too big for int leave ok false and give 0. With
    // largest 10, "25" gives 10 and "-3" gives 0.
    return ok ? std::clamp(value, 0, largest) : 0;
}

void align(WordOutput& out, const QString& code)
{
    // A code without a known alignment sets nothing, so the text keeps the alignment that was in
    // force before.
    if (const std::optional<Alignment> alignment = alignment_of_code(code))
        out.set_alignment(*alignment);
}

// How a line's italic, bold and underline reach the word processor.
enum class LineStyles {
    TickedThenPlain, // preview: the ticked ones on before the text, all off right after it
    SetAndKept, // print: each set on or off before the text, and left so
};

struct ShapedLine {
    QString text;
    QString size;
    bool italic = false;
    bool bold = false;
    bool underline = false;
    QString alignment;
    int spacing = 0;
    int rule_length = 0;
    QString rule_alignment;
};

// One line: its text, its empty lines, and the rule of rule_length + 1 underscores beneath it.
void shape_line(WordOutput& out, const ShapedLine& line, LineStyles styles)
{
    // Set anew for each line, because a rule under the line before leaves the size at 10.
    out.set_font_size(line.size);
    if (styles == LineStyles::SetAndKept) {
        out.set_italic(line.italic);
        out.set_bold(line.bold);
        out.set_underline(line.underline);
    } else {
        if (line.italic)
            out.set_italic(true);
        if (line.bold)
            out.set_bold(true);
        if (line.underline)
            out.set_underline(true);
    }
    align(out, line.alignment);
    out.type_text(line.text);
    // Switched off before the paragraph ends, so the empty lines and the rule stay plain. With
    // SetAndKept they carry the line's styles until the next line sets its own.
    if (styles == LineStyles::TickedThenPlain) {
        out.set_italic(false);
        out.set_bold(false);
        out.set_underline(false);
    }
    // The extra one ends the text's own paragraph: spacing 2 types three ends, which leaves two
    // empty lines.
    for (int k = 0; k < line.spacing + 1; ++k)
        out.type_paragraph();
    // Length 0 means no rule at all, so the shortest one, length 1, has two underscores.
    if (line.rule_length != 0) {
        out.set_font_size(10);
        align(out, line.rule_alignment);
        out.type_text(QString(line.rule_length + 1, QLatin1Char('_')));
        out.type_paragraph();
    }
}

constexpr int kMostSpacing = 10;
constexpr int kLongestRule = 100;

} // namespace

bool render_from_dialog(WordOutput& out, SettingsStore& store, const LetterheadDraft& draft)
{
    using namespace layout;
    bool stored = true;
    out.start();
    if (draft.picture_print) {
        if (!draft.chosen_picture.isEmpty()) {
            store.save_setting(letterhead_section(1), kImagePath, draft.chosen_picture);
            stored = store.sync();
        }
        // Read back after the write above, so a new choice and an earlier stored picture take the
        // same way; with no new choice the stored path is used.
        const QString path = store.get_setting(letterhead_section(1), kImagePath);
        align(out, draft.picture_alignment);
        if (!path.isEmpty()) {
            out.add_picture(path, picture_width_cm(draft.picture_width));
            out.type_paragraph();
        }
    }
    for (const LetterheadRow& row : draft.rows) {
        // An empty row is left out whole, with its empty lines and its rule.
        if (row.text.isEmpty())
            continue;
        shape_line(out,
                   ShapedLine{row.text, row.size, row.italic, row.bold, row.underline, row.alignment,
                              whole_number(row.spacing, kMostSpacing), whole_number(row.rule_length, kLongestRule),
                              row.rule_alignment},
                   LineStyles::TickedThenPlain);
    }
    out.release();
    return stored;
}

void render_from_store(WordOutput& out, const SettingsStore& store)
{
    const Letterhead letterhead = read_letterhead(store);
    if (is_one(letterhead.img_print) && !letterhead.img_path.isEmpty()) {
        align(out, letterhead.img_centr);
        out.add_picture(letterhead.img_path, picture_width_cm(letterhead.pic_width));
        out.type_paragraph();
        out.type_paragraph();
    }
    // This flag governs the lines alone; the picture above has its own.
    if (!is_one(letterhead.blank_print))
        return;
    for (const LetterheadLine& line : letterhead.lines) {
        // The stored flag decides here, not the text: a flagged line with empty text still types
        // its empty lines and rule.
        if (!is_one(line.test))
            continue;
        shape_line(out,
                   ShapedLine{line.text, line.f, is_one(line.i), is_one(line.b), is_one(line.u), line.centr,
                              whole_number(line.str, kMostSpacing), whole_number(line.line_col, kLongestRule),
                              line.line_centr},
                   LineStyles::SetAndKept);
    }
}

} // namespace kovir
