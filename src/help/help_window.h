#pragma once

#include "help/help_topics.h"
#include "widgets/modal_dialog.h"

class QLabel;
class QLineEdit;
class QTextEdit;

namespace kovir {

class PressLabel;
struct HelpTopic;

// The help window of a dialog's "Справка" button, modal, on the dialog's own topic.
void open_help_window(QWidget* parent, HelpTopicId topic);

// help: the title and one page of the topic, paged with "<<" and ">>".
class HelpWindow : public ModalDialog {
    Q_OBJECT
public:
    explicit HelpWindow(HelpTopicId topic, QWidget* parent = nullptr);

    int page() const { return page_; }

protected:
    // At the top left corner of the screen, not centred like the other dialogs.
    void showEvent(QShowEvent* event) override;

private:
    void show_page();
    void next_page();
    void previous_page();

    const HelpTopic& topic_;
    qint16 page_ = 1;

    QLineEdit* title_ = nullptr; // Text2
    QTextEdit* page_text_ = nullptr; // Text1
    PressLabel* previous_ = nullptr; // Label1 "<<"
    PressLabel* next_ = nullptr; // Label2 ">>"
    PressLabel* close_label_ = nullptr; // Label3
};

} // namespace kovir
