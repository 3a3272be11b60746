#pragma once

#include <QDialog>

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
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(CurrentCase& current, QWidget* parent = nullptr);

    void done(int result) override;
    int page() const { return page_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void show_topic();
    void show_page();
    void next_page();
    void previous_page();

    CurrentCase& current_;
    const HelpTopic* topic_ = nullptr;
    qint16 page_ = 1;
    bool closed_ = false;

    QLineEdit* text2_ = nullptr;
    QTextEdit* text1_ = nullptr;
    PressLabel* label1_ = nullptr;
    PressLabel* label2_ = nullptr;
    PressLabel* label3_ = nullptr;
};

} // namespace kovir
