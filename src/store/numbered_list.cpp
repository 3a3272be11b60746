/*
 * Keeps a list in memory and its numbered keys in one section of the settings store in step.
 * Reading takes the count first and then that many items; add writes one item and the new count,
 * while remove rewrites the section. Changes are queued in the store and reach the disk with the
 * sync that ends each of the two.
 */
#include "store/numbered_list.h"

namespace kovir {

std::optional<qint16> parse_count(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // 32767 is the largest qint16, so the cast below cannot overflow: "32767" passes, "32768" and
    // "-1" give nullopt.
    if (!ok || n < 0 || n > 32767)
        return std::nullopt;
    return static_cast<qint16>(n);
}

NumberedList::NumberedList(SettingsStore& store, QString section, ListVariant variant)
    : store_(store), section_(std::move(section)), variant_(variant)
{
}

QString NumberedList::count_key() const
{
    return variant_ == ListVariant::SectionCount ? section_ : QStringLiteral("i");
}

QString NumberedList::item_key(int n) const
{
    if (variant_ == ListVariant::Obs)
        return QStringLiteral("obs (%1)").arg(n);
    return QStringLiteral("%1(%2)").arg(section_).arg(n);
}

QStringList NumberedList::read_editor(qint16& count) const
{
    // count is both input and output: it stands in for an absent key, then takes the parsed value.
    const QString text = store_.get_setting(section_, count_key(), QString::number(count));
    count = parse_count(text).value_or(0);
    QStringList entries;
    entries.reserve(count);
    for (int n = 0; n < count; ++n)
        entries << store_.get_setting(section_, item_key(n));
    return entries;
}

QStringList NumberedList::read_main() const
{
    const QString text = store_.get_setting(section_, count_key());
    QStringList entries;
    if (text.isEmpty())
        return entries;
    const int count = parse_count(text).value_or(0);
    entries.reserve(count);
    for (int n = 0; n < count; ++n)
        entries << store_.get_setting(section_, item_key(n));
    return entries;
}

QString list_full_text()
{
    return QStringLiteral("Список заполнен: в нём уже 32767 записей. Удалите ненужные, чтобы добавить новую.");
}

AddOutcome NumberedList::add(QStringList& entries, qint16& count, const QString& text)
{
    // The limit keeps the new size within qint16.
    if (entries.size() >= 32767)
        return AddOutcome::Full;
    entries << text;
    // Items are numbered from 0: a fourth entry goes under n = 3 and the count becomes 4.
    store_.save_setting(section_, item_key(entries.size() - 1), text);
    count = static_cast<qint16>(entries.size());
    store_.save_setting(section_, count_key(), QString::number(count));
    // On NotWritten the entry stays in entries and count; nothing is rolled back.
    return store_.sync() ? AddOutcome::Stored : AddOutcome::NotWritten;
}

bool NumberedList::remove(QStringList& entries, qint16& count, int pos)
{
    // A position outside the list changes nothing and counts as success.
    if (pos < 0 || pos >= entries.size())
        return true;
    // Deleting first clears the old last key, which renumbering would leave behind. Any other key
    // in the section goes too.
    store_.delete_section(section_);
    entries.removeAt(pos);
    // The dialog's count, not the list's length; clamped so that no key is written beyond the list.
    count = static_cast<qint16>(qBound(0, count - 1, int(entries.size())));
    // Removing position 1 of four entries with count 4 stores count 3 and items 0 to 2. With count
    // 2 only item 0 is stored.
    store_.save_setting(section_, count_key(), QString::number(count));
    for (int n = 0; n < count; ++n)
        store_.save_setting(section_, item_key(n), entries.at(n));
    const bool ok = store_.sync();
    // Reading back cuts entries to what was stored, even if the sync failed.
    entries = read_editor(count);
    return ok;
}

} // namespace kovir
