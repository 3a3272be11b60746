#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace kovir {

class Document;
struct CurrentCase;

// bolnoy: the patient's particulars, the sick-leave certificate and the kind of document.
// "Ввести" stores them in the case record and writes the document's opening.
class PatientDialog : public QDialog {
    Q_OBJECT
public:
    PatientDialog(CurrentCase& current, Document& document, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void ask_time(bool selected);
    void store_fields();
    void enter();

    CurrentCase& current_;
    Document& document_;

    QLineEdit* text_[18] = {}; // Text1 .. Text17 by their number
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QRadioButton* option3_ = nullptr;
};

} // namespace kovir
