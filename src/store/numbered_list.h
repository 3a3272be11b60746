#pragma once

#include "store/settings_store.h"

#include <QStringList>

#include <optional>

namespace kovir {

// How a numbered list names its count key and its item keys.
enum class ListVariant {
    Obs, // count "i", items "obs (n)"
    SectionCount, // count is the section's name, items "<section>(n)"
    SectionItems, // count "i", items "<section>(n)"
};

enum class AddOutcome {
    Stored, // added and on disk
    Full, // 32767 entries already: nothing added
    NotWritten, // added in memory, but the store could not be written
};

// The message for a list that holds as many entries as a count can say.
QString list_full_text();

// Parses a stored count: a whole number from 0 to 32767, anything else is nullopt.
std::optional<qint16> parse_count(const QString& text);

// A list of text entries kept in one section as a count key plus one key per entry.
// Every add and remove ends with one sync, so the section on disk is either the old
// list or the new one, never a half-renumbered one.
class NumberedList {
public:
    NumberedList(SettingsStore& store, QString section, ListVariant variant);

    QString section() const { return section_; }
    QString count_key() const;
    QString item_key(int n) const;

    // Editor style: the count defaults to the count the dialog held; a bad value reads as 0.
    QStringList read_editor(qint16& count) const;
    // Main-window style: an absent or empty count adds nothing.
    QStringList read_main() const;

    // Appends text to entries and stores it and the new count.
    AddOutcome add(QStringList& entries, qint16& count, const QString& text);
    // Removes entries[pos], stores the renumbered list, then reads it back (editor style).
    // False when the store could not be written; entries and count then hold what is stored in memory.
    bool remove(QStringList& entries, qint16& count, int pos);

private:
    SettingsStore& store_;
    QString section_;
    ListVariant variant_;
};

} // namespace kovir
