#pragma once

#include <QString>
#include <QStringList>

namespace kovir {

// The dialogs with a "Справка" button.
enum class HelpTopicId { Letterhead, Anamnesis, Objective, Search, Doctor };

// One topic of the help window: a title for every page and the page texts (LF line breaks).
struct HelpTopic {
    QStringList titles;
    QStringList pages;
    int page_count() const { return int(pages.size()); }
};

const HelpTopic& help_topic(HelpTopicId id);

} // namespace kovir
