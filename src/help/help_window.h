#pragma once

#include "widgets/modal_dialog.h"

class QLabel;
class QLineEdit;
class QTextEdit;

namespace kovir {

class PressLabel;
struct CurrentCase;
struct HelpTopic;

// The help window of the "Справка" buttons: the caller sets its help-topic flag first.
// Modal; every help-topic flag is cleared when it closes.
void open_help_window(QWidget* parent, CurrentCase& current);

// help: the title and one page of the topic whose flag is set, paged with "<<" and ">>".
class HelpWindow : public ModalDialog {
    Q_OBJECT
public:
    explicit HelpWindow(CurrentCase& current, QWidget* parent = nullptr);

    int page() const { return page_; }

protected:
    // At the top left corner of the screen, not centred like the other dialogs.
    void showEvent(QShowEvent* event) override;
    void on_closed() override;

private:
    void show_topic();
    void show_page();
    void next_page();
    void previous_page();

    CurrentCase& current_;
    const HelpTopic* topic_ = nullptr;
    qint16 page_ = 1;

    QLineEdit* title_ = nullptr;        // Text2
    QTextEdit* page_text_ = nullptr;    // Text1
    PressLabel* previous_ = nullptr;    // Label1 "<<"
    PressLabel* next_ = nullptr;        // Label2 ">>"
    PressLabel* close_label_ = nullptr; // Label3
};

} // namespace kovir
