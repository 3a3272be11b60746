#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kovir {

struct CurrentCase;

// The dialogs with a "Справка" button, in the order the help window tests their flags.
enum class HelpTopicId { Letterhead, Anamnesis, Objective, Search, Doctor };

// One topic of the help window: a title for every page and the page texts (LF line breaks).
struct HelpTopic {
    QStringList titles;
    QStringList pages;
    int page_count() const { return int(pages.size()); }
};

const HelpTopic& help_topic(HelpTopicId id);

// The topic whose flag is set; when several are, the last in the testing order wins,
// since each one found overwrites what the earlier ones showed.
std::optional<HelpTopicId> chosen_help_topic(const CurrentCase& current);

} // namespace kovir
