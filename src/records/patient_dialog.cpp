/*
 * Shows a form over the case record and turns its entries into stored fields and the opening of a
 * document. The constructor builds the widgets, sets the defaults and only then connects the kind
 * buttons, in that order. Typed text stays in the widgets until enter() copies it into current_,
 * which the epicrisis header is then composed from. The record and the document are held by
 * reference, so both must outlive the dialog, which matters when it is shown without blocking.
 */
#include "records/patient_dialog.h"

#include "app/current_case.h"
#include "app/dates.h"
#include "app/document.h"
#include "records/epicrisis_header.h"
#include "records/icd10_code_field.h"
#include "records/time_dialog.h"
#include "widgets/date_picker.h"
#include "widgets/messages.h"
#include "widgets/one_line.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovir {

namespace {

QLabel* label(QWidget* parent, const QString& caption)
{
    return new QLabel(caption, parent);
}

// A date field takes the box's date; an empty box or one that holds no valid date empties it,
// so a new patient never carries the previous patient's date into his documents.
void store_date(std::optional<QDate>& field, const QLineEdit* box)
{
    field = parse_typed_date(box->text());
}

// Admission and discharge keep the text exactly as typed, when it is a valid date; else nothing.
void store_typed_date(QString& field, const QLineEdit* box)
{
    field = is_valid_typed_date(box->text()) ? box->text() : QString();
}

} // namespace

PatientDialog::PatientDialog(CurrentCase& current, Document& document, icd10::Catalog& icd10_catalog, QWidget* parent)
    : ModalDialog(QStringLiteral("bolnoy"), QStringLiteral("Больной"), parent), current_(current), document_(document),
      icd10_catalog_(icd10_catalog)
{
    // Has to come first: the widget members are null until build() fills them, and the lines below
    // dereference them.
    build();

    // Opening: "Эпикриз", today as discharge and sick-leave end, no kind chosen yet.
    epicrisis_->setChecked(true);
    // One string fills both boxes, so discharge and sick-leave end start equal; each can then be
    // edited on its own.
    const QString today = short_date(QDate::currentDate());
    discharge_date_->setText(today);
    sick_leave_to_->setText(today);
    // This reaches the record at once, not on "Ввести". Leaving through "Закрыть" therefore keeps
    // the kind at None, even if an earlier case had set one, while the fields that store_fields()
    // writes stay as they were.
    current_.document_kind = DocumentKind::None;

    // Connected after the default is set, so that opening never asks for a time.
    connect(examination_, &QRadioButton::toggled, this, &PatientDialog::ask_time);
    // "Эпикриз" has no such connection, so choosing it never opens the time dialog.
    connect(diary_, &QRadioButton::toggled, this, &PatientDialog::ask_time);
    adjustSize();
}

void PatientDialog::build()
{
    // Creates a box, names it "Text" plus n, and stores it in the member through the reference
    // before returning it for the layout. A member is thus usable only after its make_text call. A
    // min_chars of 0 leaves the width to Qt and the layout.
    auto make_text = [](QWidget* parent, QLineEdit*& member, int n, int min_chars = 0) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("Text%1").arg(n));
        keep_on_one_line(edit);
        // The width is measured in zeros of the box's own font plus 12 pixels for the frame and
        // margins: with a zero 7 pixels wide, 10 characters give 82.
        if (min_chars > 0)
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * min_chars + 12);
        member = edit;
        return edit;
    };
    // Ten characters hold a full date such as "01.02.2024". The maximum is 8 pixels above the
    // minimum, so date boxes stay narrow when the dialog is widened; a minimum of 82 gives at most
    // 90.
    auto make_date_text = [&make_text](QWidget* parent, QLineEdit*& member, int n) {
        QLineEdit* edit = make_text(parent, member, n, 10);
        edit->setMaximumWidth(edit->minimumWidth() + 8);
        return edit;
    };

    // Данные больного
    auto* frame1 = new QGroupBox(QStringLiteral("Данные больного"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(frame1);
    g1->setHorizontalSpacing(8);
    g1->setVerticalSpacing(6);

    g1->addWidget(label(frame1, QStringLiteral("ФИО")), 0, 0);
    auto* name_row = new QHBoxLayout;
    name_row->setSpacing(6);
    name_row->addWidget(make_text(frame1, name_, 1, 34), 1);
    name_row->addSpacing(10);
    name_row->addWidget(label(frame1, QStringLiteral("№ И/б")));
    name_row->addWidget(make_text(frame1, case_number_, 6, 8));
    g1->addLayout(name_row, 0, 1);

    g1->addWidget(label(frame1, QStringLiteral("Дата рождения")), 1, 0);
    birth_date_ = new DatePicker(frame1);
    g1->addWidget(birth_date_, 1, 1);

    g1->addWidget(label(frame1, QStringLiteral("Диагноз")), 2, 0);
    g1->addWidget(make_text(frame1, diagnosis_, 3), 2, 1);
    // The code box with its popup, its "…" and the hint line under it; the caption stays level with the box.
    QLabel* icd_caption = label(frame1, QStringLiteral("Шифр по МКБ"));
    g1->addWidget(icd_caption, 3, 0, Qt::AlignTop);
    // The box is created here without being added to the grid, because the code field below
    // receives it. diagnosis_ goes there too, so both make_text calls must precede that
    // constructor.
    make_text(frame1, icd_code_, 7, 10);
    icd_caption->setMinimumHeight(icd_code_->sizeHint().height());
    g1->addWidget(new Icd10CodeField(icd_code_, diagnosis_, icd10_catalog_, frame1), 3, 1);
    g1->addWidget(label(frame1, QStringLiteral("Осложнения")), 4, 0);
    g1->addWidget(make_text(frame1, complications_, 11), 4, 1);
    g1->addWidget(label(frame1, QStringLiteral("Сопут. диагноз")), 5, 0);
    g1->addWidget(make_text(frame1, concomitant_diagnosis_, 17), 5, 1);

    g1->addWidget(label(frame1, QStringLiteral("Находился в отделении")), 6, 0);
    auto* stay_row = new QHBoxLayout;
    stay_row->setSpacing(6);
    stay_row->addWidget(label(frame1, QStringLiteral("с")));
    stay_row->addWidget(make_date_text(frame1, admission_date_, 5));
    stay_row->addSpacing(8);
    stay_row->addWidget(label(frame1, QStringLiteral("по")));
    stay_row->addWidget(make_date_text(frame1, discharge_date_, 4));
    stay_row->addStretch(1);
    g1->addLayout(stay_row, 6, 1);

    // The three buttons share frame1 as parent, which makes them exclusive in Qt: checking one
    // unchecks the other. A button given another parent would drop out of the group.
    epicrisis_ = new QRadioButton(QStringLiteral("Эпикриз"), frame1);
    epicrisis_->setObjectName(QStringLiteral("Option1"));
    examination_ = new QRadioButton(QStringLiteral("Осмотр"), frame1);
    examination_->setObjectName(QStringLiteral("Option2"));
    diary_ = new QRadioButton(QStringLiteral("Дневник"), frame1);
    diary_->setObjectName(QStringLiteral("Option3"));
    auto* kind_row = new QHBoxLayout;
    kind_row->setSpacing(6);
    kind_row->addWidget(epicrisis_);
    kind_row->addSpacing(16);
    kind_row->addWidget(examination_);
    kind_row->addSpacing(16);
    kind_row->addWidget(diary_);
    kind_row->addStretch(1);
    g1->addItem(new QSpacerItem(0, 4), 7, 0);
    g1->addLayout(kind_row, 8, 1);
    g1->setColumnStretch(1, 1);

    // Больничный лист
    auto* frame2 = new QGroupBox(QStringLiteral("Больничный лист"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(frame2);
    g2->setHorizontalSpacing(8);
    g2->setVerticalSpacing(6);
    g2->addWidget(label(frame2, QStringLiteral("Б/л  №")), 0, 0);
    g2->addWidget(make_text(frame2, sick_leave_number_, 8, 10), 0, 1, 1, 3);

    g2->addWidget(label(frame2, QStringLiteral("с")), 1, 0, Qt::AlignRight);
    g2->addWidget(make_date_text(frame2, sick_leave_from_, 10), 1, 1);
    g2->addWidget(label(frame2, QStringLiteral("по")), 1, 2, Qt::AlignRight);
    g2->addWidget(make_date_text(frame2, sick_leave_to_, 9), 1, 3);

    g2->addWidget(label(frame2, QStringLiteral("Продлить по")), 2, 0, 1, 3);
    g2->addWidget(make_date_text(frame2, extend_to_, 12), 2, 3);
    g2->addWidget(label(frame2, QStringLiteral("На оплату по")), 3, 0, 1, 3);
    g2->addWidget(make_date_text(frame2, pay_to_, 13), 3, 3);
    g2->addWidget(label(frame2, QStringLiteral("С явкой")), 4, 0, 1, 3);
    g2->addWidget(make_date_text(frame2, attend_date_, 14), 4, 3);

    g2->addItem(new QSpacerItem(0, 6), 5, 0);
    g2->addWidget(label(frame2, QStringLiteral("КЭК")), 6, 0);
    auto* kek_row = new QHBoxLayout;
    kek_row->setSpacing(6);
    kek_row->addWidget(label(frame2, QStringLiteral("№")));
    kek_row->addWidget(make_text(frame2, kek_number_, 15, 6));
    g2->addLayout(kek_row, 6, 1);
    g2->addWidget(label(frame2, QStringLiteral("Дата")), 6, 2, Qt::AlignRight);
    g2->addWidget(make_date_text(frame2, kek_date_, 16), 6, 3);
    // The empty last row takes the spare height, so the certificate's rows stay together at the
    // top when the patient frame beside it is taller.
    g2->setRowStretch(7, 1);

    QPushButton* enter_button = make_button("Command1", QStringLiteral("Ввести"));
    QPushButton* close_button = make_button("Command2", QStringLiteral("Закрыть"));
    connect(enter_button, &QPushButton::clicked, this, &PatientDialog::enter);
    // Closing goes straight to reject() and bypasses store_fields(), so what was typed is dropped.
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    auto* frames = new QHBoxLayout;
    frames->addWidget(frame1, 1);
    frames->addWidget(frame2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(enter_button);
    buttons->addWidget(close_button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addSpacing(4);
    layout->addLayout(buttons);
}

// toggled fires for the button that loses the choice as well as for the one that gains it. Going
// from "Осмотр" to "Дневник" calls this twice, and only the call with true opens the dialog.
void PatientDialog::ask_time(bool selected)
{
    if (!selected)
        return;
    // The time dialog works on the same record, before "Ввести" is pressed. exec() holds this
    // handler until it closes, and its result is not looked at, so the chosen kind stays selected
    // either way.
    TimeDialog time(current_, this);
    time.exec();
}

// Overwrites the fields as a set, so a box left empty clears the previous patient's value. Plain
// texts are taken as they stand, without trimming or checks.
void PatientDialog::store_fields()
{
    CurrentCase& c = current_;
    c.patient_name = name_->text();
    c.document_patient = c.patient_name;
    c.case_number = case_number_->text();
    // The picker's three parts are joined as text, with no validity check here: "05", "03" and
    // "1980" give "05.03.1980".
    c.birth_date = birth_date_->day() + QLatin1Char('.') + birth_date_->month() + QLatin1Char('.') + birth_date_->year();
    c.diagnosis = diagnosis_->text();
    c.concomitant_diagnosis = concomitant_diagnosis_->text();
    c.icd_code = icd_code_->text();
    // These two are kept as strings, unlike the sick-leave and КЭК dates below, which are optional
    // dates; hence the two helpers.
    store_typed_date(c.admission_date, admission_date_);
    store_typed_date(c.discharge_date, discharge_date_);
    c.sick_leave_number = sick_leave_number_->text();
    store_date(c.sick_leave_from, sick_leave_from_);
    store_date(c.sick_leave_to, sick_leave_to_);
    c.complications = complications_->text();
    store_date(c.extend_to, extend_to_);
    store_date(c.pay_to, pay_to_);
    store_date(c.attend_date, attend_date_);
    c.kek_number = kek_number_->text();
    store_date(c.kek_date, kek_date_);
}

// Each kind treats the document differently: the epicrisis header is appended to it, the
// examination opening is set as its text, and the diary records only the kind and writes nothing.
void PatientDialog::enter()
{
    // Must precede the branches: epicrisis_header() reads current_, and would otherwise be
    // composed from the previous values.
    store_fields();
    if (epicrisis_->isChecked()) {
        current_.document_kind = DocumentKind::Epicrisis;
        document_.append_to_document(epicrisis_header(current_));
    } else if (examination_->isChecked()) {
        current_.document_kind = DocumentKind::Examination;
        document_.set_document_text(examination_opening());
    } else if (diary_->isChecked()) {
        current_.document_kind = DocumentKind::Diary;
    }
    // Comes last, so the record and the document are complete before the dialog finishes and its
    // caller or the finished signal carries on.
    accept();
}

} // namespace kovir
