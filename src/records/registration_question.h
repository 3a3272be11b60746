#pragma once

#include "widgets/modal_dialog.h"

class QLabel;
class QPushButton;

namespace kovir {

struct AppContext;
class Shell;

// reg_cansel: asked before a new patient or the end of the program while the entered patient
// is not registered. Accepted after "Да" registered or "Нет" dropped the patient; rejected by
// its close box, which changes nothing.
class RegistrationQuestion : public ModalDialog {
    Q_OBJECT
public:
    RegistrationQuestion(AppContext& context, QWidget* parent = nullptr);

    // "Да" was pressed and the registration could not be written.
    bool write_failed() const { return write_failed_; }

private:
    void on_yes();
    void on_no();

    AppContext& context_;
    QLabel* patient_label_ = nullptr; // Label1
    QLabel* question_label_ = nullptr; // Label2
    bool write_failed_ = false;
};

enum class QuestionOutcome {
    Answered, // "Да" registered or "Нет" dropped the patient, and what follows ran
    Dismissed, // close box, nothing changed
    DismissedAfterFailure, // close box after "Да" failed to write
};

// What follows an answer: the patient dialog for the next patient, or the end of the program.
enum class AfterAnswer { ReopenPatient, EndProgram };

// Opens the question modally; after "Да" or "Нет" runs what follows.
QuestionOutcome ask_registration(Shell& shell, AfterAnswer then);

} // namespace kovir
