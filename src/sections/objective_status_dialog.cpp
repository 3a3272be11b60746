/*
 * Lets the user compose the objective status by clicking entries in lists spread over several
 * pages, and hands the result to the document. The constructor builds the pages from
 * objective_lists(), so the table decides which lists exist, where they stand and how Tab moves
 * through them. A click goes to pick(), which passes the entry, the vital signs as they stand and
 * the headings already written to objective_click(), then appends the returned phrase or shows the
 * refusal. The document is touched only in enter(), so picks alone leave it unchanged.
 */
#include "sections/objective_status_dialog.h"

#include "app/current_case.h"
#include "app/document.h"
#include "help/help_window.h"
#include "widgets/composition_box.h"
#include "widgets/list_pick.h"
#include "widgets/messages.h"
#include "widgets/one_line.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kovir {

namespace {

// A null object_name leaves the label unnamed, as the list captions are. point_delta is added to
// the inherited font size; only the slash between the two pressures uses it, to stand 4 points
// larger.
QLabel* bold_label(const QString& caption, const char* object_name, QWidget* parent, int point_delta = 0)
{
    auto* label = new QLabel(caption, parent);
    if (object_name)
        label->setObjectName(QLatin1String(object_name));
    QFont font = label->font();
    font.setBold(true);
    if (point_delta)
        font.setPointSize(font.pointSize() + point_delta);
    label->setFont(font);
    return label;
}

QLineEdit* vital_sign_box(const char* object_name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(object_name));
    box->setFrame(false);
    // Room for six zeros in the box's own font. This limits what is visible, not how much can be
    // typed.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 6);
    keep_on_one_line(box);
    return box;
}

} // namespace

ObjectiveStatusDialog::ObjectiveStatusDialog(Document& document, CurrentCase& current, QWidget* parent)
    : ModalDialog(QStringLiteral("obekt"), QStringLiteral("Объективно"), parent), document_(document), current_(current)
{
    pages_ = new QStackedWidget(this);
    // The pages must exist before the Tab chain below, which finds the lists by name among the
    // dialog's children.
    for (int page = 0; page < kObjectivePageCount; ++page)
        pages_->addWidget(make_page(page));

    respiratory_rate_ = vital_sign_box("Text2", this);
    heart_rate_ = vital_sign_box("Text3", this);
    systolic_ = vital_sign_box("Text4", this);
    diastolic_ = vital_sign_box("Text5", this);
    back_ = make_button("Command1", QStringLiteral("<<Назад"));
    forward_ = make_button("Command2", QStringLiteral("Вперёд>>"));

    auto* signs = new QHBoxLayout;
    signs->addWidget(bold_label(QStringLiteral("ЧДД"), "Label3", this));
    signs->addWidget(respiratory_rate_);
    signs->addSpacing(16);
    signs->addWidget(bold_label(QStringLiteral("ЧСС"), "Label9", this));
    signs->addWidget(heart_rate_);
    signs->addSpacing(16);
    signs->addWidget(bold_label(QStringLiteral("АД"), "Label14", this));
    signs->addWidget(systolic_);
    signs->addWidget(bold_label(QStringLiteral("/"), "Label15", this, 4));
    signs->addWidget(diastolic_);
    signs->addStretch(1);
    signs->addWidget(back_);
    signs->addWidget(forward_);

    composed_ = new CompositionBox("Text1", this);
    composed_->setFrameShape(QFrame::NoFrame);
    composed_->setMinimumHeight(120);

    QPushButton* enter_button = make_button("Command4", QStringLiteral("Ввести"));
    QPushButton* help = make_button("Command5", QStringLiteral("Справка"));
    QPushButton* close_button = make_button("Command3", QStringLiteral("Закрыть"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(signs);
    layout->addWidget(composed_, 1);
    layout->addLayout(button_row({enter_button, help, close_button}));

    connect(forward_, &QPushButton::clicked, this, [this] { show_page(page_ + 1); });
    connect(back_, &QPushButton::clicked, this, [this] { show_page(page_ - 1); });
    connect(enter_button, &QPushButton::clicked, this, &ObjectiveStatusDialog::enter);
    connect(help, &QPushButton::clicked, this, &ObjectiveStatusDialog::show_help);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    // The vital signs are typed first.
    QWidget* previous = respiratory_rate_;
    // previous is captured by reference, so each call links to the widget of the call before. The
    // order is the four signs, the lists of all the pages in table order, then the buttons and the
    // composed text; Tab passes over lists on hidden pages.
    auto chain = [&previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    chain(heart_rate_);
    chain(systolic_);
    chain(diastolic_);
    // make_page() gave each list this same name. A table entry whose page lies outside 0 to 3
    // would have no widget, and the lookup would return null.
    for (const ObjectiveList& list : objective_lists())
        chain(findChild<QListWidget*>(list.object_name));
    for (QWidget* next : std::initializer_list<QWidget*>{back_, forward_, composed_, enter_button, help, close_button})
        chain(next);

    // Sets the first state of the two page buttons, so it has to come after they are made.
    show_page(0);
    // Only composed text counts as unentered; vital signs typed without picking an entry do not.
    guard_unentered_text([this] { return !composed_->text().isEmpty(); });
    resize(sizeHint().expandedTo(QSize(800, 640)));
}

QWidget* ObjectiveStatusDialog::make_page(int page)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame%1").arg(page + 1));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    for (const ObjectiveList& data : objective_lists()) {
        if (data.page != page)
            continue;
        auto* list = new QListWidget(frame);
        list->setObjectName(data.object_name);
        list->addItems(data.entries);
        // The long entries show their first words; the whole entry is written when clicked.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setMinimumSize(210, 320);
        // The handler refers to the table entry itself, not to a copy, so the table must outlive
        // the dialog.
        on_item_picked(list, [this, &data](const QString& item) { pick(data, item); });
        auto* column = new QVBoxLayout;
        column->addWidget(bold_label(data.label, nullptr, frame));
        column->addWidget(list, 1);
        row->addLayout(column, 1);
    }
    return frame;
}

void ObjectiveStatusDialog::show_page(int page)
{
    // Out-of-range requests are clamped: going forward from page 3 asks for 4 and stays on 3. The
    // buttons are then set from the clamped value, so each is disabled at its own end.
    page_ = static_cast<qint16>(qBound(0, page, kObjectivePageCount - 1));
    pages_->setCurrentIndex(page_);
    back_->setEnabled(page_ > 0);
    forward_->setEnabled(page_ < kObjectivePageCount - 1);
}

void ObjectiveStatusDialog::pick(const ObjectiveList& list, const QString& item)
{
    // The boxes are read afresh at each click, so a sign corrected later affects the next phrases
    // but not those already appended.
    const VitalSigns signs{respiratory_rate_->text(), heart_rate_->text(), systolic_->text(), diastolic_->text()};
    const ObjectiveClick click = objective_click(list, item, signs, written_headings_);
    if (click.refusal) {
        show_message(this, click.refusal->message, click.refusal->title);
        // The next keys go where the missing value belongs, not into the list or the text.
        box_of(click.refusal->missing)->setFocus(Qt::OtherFocusReason);
        return;
    }
    composed_->append_text(click.text);
}

// Has to pair signs with boxes exactly as pick() fills VitalSigns, or a refusal would send the
// user to the wrong box.
QLineEdit* ObjectiveStatusDialog::box_of(VitalSign sign) const
{
    switch (sign) {
    case VitalSign::RespiratoryRate:
        return respiratory_rate_;
    case VitalSign::HeartRate:
        return heart_rate_;
    case VitalSign::Systolic:
        return systolic_;
    case VitalSign::Diastolic:
        return diastolic_;
    }
    return respiratory_rate_;
}

void ObjectiveStatusDialog::enter()
{
    document_.append_to_document(objective_section(composed_->text()));
    accept();
}

void ObjectiveStatusDialog::show_help()
{
    open_help_window(this, HelpTopicId::Objective);
}

// Focus is set at every show, so a dialog shown again also starts at ЧДД. The base class goes
// first so that its own handling cannot override this focus.
void ObjectiveStatusDialog::showEvent(QShowEvent* event)
{
    ModalDialog::showEvent(event);
    respiratory_rate_->setFocus();
}

void ObjectiveStatusDialog::on_closed()
{
    // Headings are written once per opening. Without this reset, a dialog object opened again
    // would leave out the headings of lists used before.
    written_headings_.clear();
}

} // namespace kovir
