#pragma once

#include <QDialog>

class QComboBox;

namespace kovir {

struct CurrentCase;

// taym: the time of an examination or a diary entry. It has no buttons; however it is closed,
// exam_time takes the hour and the minute shown.
class TimeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TimeDialog(CurrentCase& current, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CurrentCase& current_;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    bool closed_ = false;
};

} // namespace kovir
