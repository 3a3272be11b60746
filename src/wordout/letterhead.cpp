#include "wordout/letterhead.h"

#include "store/settings_store.h"

namespace kovir {

namespace {

const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

// The default skip of -1 leaves nothing out, as the ranges asked for here start at 0.
QStringList numbers(int first, int last, int skip = -1)
{
    QStringList items;
    for (int n = first; n <= last; ++n)
        if (n != skip)
            items << QString::number(n);
    return items;
}

// A stored value outside its list falls back to the field's default.
QString item_or(const QStringList& items, const QString& value, const QString& fallback)
{
    return items.contains(value) ? value : fallback;
}

} // namespace

Letterhead read_letterhead(const SettingsStore& store)
{
    using namespace layout;
    Letterhead letterhead;
    for (int n = 1; n <= kLetterheadLines; ++n) {
        const QString section = letterhead_section(n);
        // Sections are counted from 1, the array from 0.
        LetterheadLine& line = letterhead.lines[std::size_t(n - 1)];
        line.test = store.get_setting(section, kLineTest);
        line.text = store.get_setting(section, kLineText);
        line.f = store.get_setting(section, kLineSize);
        line.i = store.get_setting(section, kLineItalic);
        line.b = store.get_setting(section, kLineBold);
        line.u = store.get_setting(section, kLineUnderline);
        line.centr = store.get_setting(section, kLineAlignment);
        line.str = store.get_setting(section, kLineSpacing);
        line.line_col = store.get_setting(section, kLineRuleLength);
        line.line_centr = store.get_setting(section, kLineRuleAlignment);
    }
    const QString first = letterhead_section(1);
    letterhead.blank_print = store.get_setting(first, kBlankPrint);
    letterhead.img_print = store.get_setting(first, kImagePrint);
    letterhead.img_path = store.get_setting(first, kImagePath);
    letterhead.img_centr = store.get_setting(first, kImageAlignment);
    letterhead.pic_width = store.get_setting(first, kImageWidth);
    return letterhead;
}

// The comparison is exact: a code with a space or a capital letter gives none.
std::optional<Alignment> alignment_of_code(const QString& code)
{
    if (code == kAlignLeftCode)
        return Alignment::Left;
    if (code == kAlignCenterCode)
        return Alignment::Center;
    if (code == kAlignRightCode)
        return Alignment::Right;
    return std::nullopt;
}

bool is_one(const QString& value)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    // Compared as a number, so "1.0" and " 1 " count too, while "2" and "yes" do not.
    return ok && number == 1;
}

bool is_set(const QString& value)
{
    if (value.isEmpty())
        return false;
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    // Text that is no number counts as set. "2" and "abc" give true here, though is_one() refuses
    // both; "0" and "0.0" give false.
    return !(ok && number == 0);
}

const QStringList& letterhead_sizes()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList items = [] {
        QStringList sizes;
        for (int n = 6; n <= 28; n += 2)
            sizes << QString::number(n);
        return sizes;
    }();
    return items;
}

const QStringList& letterhead_alignments()
{
    static const QStringList items{kAlignLeftCode, kAlignRightCode, kAlignCenterCode};
    return items;
}

const QStringList& letterhead_spacings()
{
    static const QStringList items = numbers(0, 10);
    return items;
}

const QStringList& letterhead_rule_lengths()
{
    // 8 is no item of the list, so a stored "8" opens as the default "0".
    static const QStringList items = numbers(0, 100, 8);
    return items;
}

LetterheadDraft open_letterhead(const SettingsStore& store)
{
    const Letterhead stored = read_letterhead(store);
    LetterheadDraft draft;
    draft.letterhead_print = is_one(stored.blank_print);
    draft.picture_print = is_one(stored.img_print);
    draft.picture_alignment = item_or(letterhead_alignments(), stored.img_centr, kAlignLeftCode);
    // Free text, so no list to check it against; it is shown as stored.
    draft.picture_width = stored.pic_width;
    for (std::size_t k = 0; k < draft.rows.size(); ++k) {
        const LetterheadLine& line = stored.lines[k];
        // A line that is switched off opens as an empty row with default styles, even when the
        // store still holds its text.
        if (!is_set(line.test))
            continue;
        const LetterheadRow defaults;
        LetterheadRow& row = draft.rows[k];
        row.text = line.text;
        // A stored size of "7" is not in the list and becomes "10".
        row.size = item_or(letterhead_sizes(), line.f, defaults.size);
        row.italic = is_one(line.i);
        row.bold = is_one(line.b);
        row.underline = is_one(line.u);
        row.alignment = item_or(letterhead_alignments(), line.centr, defaults.alignment);
        row.spacing = item_or(letterhead_spacings(), line.str, defaults.spacing);
        row.rule_length = item_or(letterhead_rule_lengths(), line.line_col, defaults.rule_length);
        row.rule_alignment = item_or(letterhead_alignments(), line.line_centr, defaults.rule_alignment);
    }
    return draft;
}

bool save_letterhead(SettingsStore& store, const LetterheadDraft& draft)
{
    using namespace layout;
    const QString first = letterhead_section(1);
    store.save_setting(first, kImageAlignment, draft.picture_alignment);
    store.save_setting(first, kImageWidth, draft.picture_width.trimmed());
    // Empty means no new picture was picked; the stored path then stays as it is.
    if (!draft.chosen_picture.isEmpty())
        store.save_setting(first, kImagePath, draft.chosen_picture);
    auto flag = [](bool on) { return on ? kOne : kZero; };
    for (int n = 1; n <= kLetterheadLines; ++n) {
        const QString section = letterhead_section(n);
        const LetterheadRow& row = draft.rows[std::size_t(n - 1)];
        // An empty row only switches its line off. The text and styles saved earlier stay in the
        // store, but open_letterhead() passes over them. A row of spaces is not empty and is saved
        // as a line.
        if (row.text.isEmpty()) {
            store.save_setting(section, kLineTest, kZero);
            continue;
        }
        store.save_setting(section, kLineText, row.text);
        store.save_setting(section, kLineSize, row.size);
        store.save_setting(section, kLineItalic, flag(row.italic));
        store.save_setting(section, kLineBold, flag(row.bold));
        store.save_setting(section, kLineUnderline, flag(row.underline));
        store.save_setting(section, kLineAlignment, row.alignment);
        store.save_setting(section, kLineSpacing, row.spacing);
        store.save_setting(section, kLineRuleLength, row.rule_length);
        store.save_setting(section, kLineRuleAlignment, row.rule_alignment);
        // Needed for a line that was off before: without it the new text would be stored but not
        // shown at the next opening.
        store.save_setting(section, kLineTest, kOne);
    }
    store.save_setting(first, kBlankPrint, flag(draft.letterhead_print));
    store.save_setting(first, kImagePrint, flag(draft.picture_print));
    // The answer comes from sync() alone, after all the values have been set; the single
    // save_setting() calls are not checked.
    return store.sync();
}

} // namespace kovir
