#pragma once

#include "sections/objective_status_recipes.h"
#include "widgets/modal_dialog.h"

class QLineEdit;

class QPushButton;
class QStackedWidget;

namespace kovir {

class CompositionBox;

class Document;
struct CurrentCase;
struct ObjectiveList;

// obekt: the general state and the body systems, picked from eleven fixed lists on four pages
// and gathered in Text1; "Ввести" appends the section to the document.
class ObjectiveStatusDialog : public ModalDialog {
    Q_OBJECT
public:
    ObjectiveStatusDialog(Document& document, CurrentCase& current, QWidget* parent = nullptr);

    int page() const { return page_; }

protected:
    void showEvent(QShowEvent* event) override;
    void on_closed() override;

private:
    QWidget* make_page(int page);
    void show_page(int page);
    void pick(const ObjectiveList& list, const QString& item);
    QLineEdit* box_of(VitalSign sign) const;
    void enter();
    void show_help();

    Document& document_;
    CurrentCase& current_;
    qint16 page_ = 0;
    WrittenHeadings written_headings_;

    QStackedWidget* pages_ = nullptr; // Frame1 .. Frame4, one shown
    QLineEdit* respiratory_rate_ = nullptr; // Text2, ЧДД
    QLineEdit* heart_rate_ = nullptr; // Text3, ЧСС
    QLineEdit* systolic_ = nullptr; // Text4, АД upper
    QLineEdit* diastolic_ = nullptr; // Text5, АД lower
    QPushButton* back_ = nullptr; // Command1 "<<Назад"
    QPushButton* forward_ = nullptr; // Command2 "Вперёд>>"
    CompositionBox* composed_ = nullptr; // Text1
};

} // namespace kovir
