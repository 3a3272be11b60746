/*
 * Builds the window in which a letterhead is designed and moves the design between its controls
 * and the settings store. The constructor lays out and connects the controls, then show_draft()
 * fills them from open_letterhead(). draft() reads them back into a LetterheadDraft, which save()
 * writes to the store and preview() hands to the renderer. A newly picked picture appears in no
 * control: its path waits in chosen_picture_ until draft() adds it.
 */
#include "wordout/letterhead_master_dialog.h"

#include "app/current_case.h"
#include "help/help_window.h"
#include "store/settings_store.h"
#include "widgets/messages.h"
#include "wordout/letterhead_rendering.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kovir {

namespace {

// The controls of each row, from the top: text, size, italic, bold, underline, alignment,
// empty lines, rule length, rule alignment.
struct RowNames {
    const char* text;
    const char* size;
    const char* italic;
    const char* bold;
    const char* underline;
    const char* alignment;
    const char* spacing;
    const char* rule_length;
    const char* rule_alignment;
};

// Entry k names the controls of rows_[k], which stands for letterhead line k + 1. The numbers
// follow no rule from row to row (the rule length is Combo51 in the first row and Combo26 in the
// second), so they are listed and not computed. The fields are filled by position and are all of
// one type, so two names swapped within a row would still compile.
constexpr RowNames kRowNames[layout::kLetterheadLines] = {
    {"Text1", "Combo1", "Check1", "Check11", "Check21", "Combo11", "Combo24", "Combo51", "Combo50"},
    {"Text2", "Combo2", "Check2", "Check12", "Check30", "Combo12", "Combo25", "Combo26", "Combo27"},
    {"Text3", "Combo3", "Check3", "Check13", "Check29", "Combo13", "Combo42", "Combo28", "Combo29"},
    {"Text4", "Combo4", "Check4", "Check14", "Check28", "Combo14", "Combo43", "Combo30", "Combo31"},
    {"Text5", "Combo5", "Check5", "Check15", "Check27", "Combo15", "Combo44", "Combo32", "Combo33"},
    {"Text6", "Combo6", "Check6", "Check16", "Check26", "Combo16", "Combo45", "Combo34", "Combo35"},
    {"Text7", "Combo7", "Check7", "Check17", "Check25", "Combo17", "Combo46", "Combo36", "Combo37"},
    {"Text8", "Combo8", "Check8", "Check18", "Check24", "Combo18", "Combo47", "Combo38", "Combo39"},
    {"Text9", "Combo9", "Check9", "Check19", "Check23", "Combo19", "Combo48", "Combo40", "Combo41"},
    {"Text10", "Combo10", "Check10", "Check20", "Check22", "Combo20", "Combo49", "Combo22", "Combo23"},
};

QComboBox* make_list(QWidget* parent, const char* name, const QStringList& items)
{
    // Not editable: only an item of the list can be picked.
    auto* combo = new QComboBox(parent);
    // The name is read as Latin-1, so the names in the table have to stay within it.
    combo->setObjectName(QLatin1String(name));
    // Filling an empty list makes its first item current; the stored value is set later by pick().
    combo->addItems(items);
    // The 12 sizes from 6 to 28 fit without scrolling; the 100 rule lengths do not.
    combo->setMaxVisibleItems(12);
    return combo;
}

// The letter of a style button the way Russian word processors draw it; pressed, it sits on blue.
QIcon style_icon(QChar letter, bool bold, bool italic, bool underline)
{
    QIcon icon;
    // One pixmap for each state of the button, released first.
    for (const bool pressed : {false, true}) {
        QPixmap pixmap(18, 18);
        // A new pixmap has undefined contents, so it is cleared before anything is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        if (pressed) {
            painter.setPen(QColor(40, 90, 170));
            painter.setBrush(QColor(190, 215, 250));
            // The half pixel puts the thin outline on the middle of the pixels: it runs from 0.5
            // to 17.5 within the 18 pixels.
            painter.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 3, 3);
        }
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(15);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        painter.setFont(font);
        painter.setPen(pressed ? QColor(10, 40, 110) : QColor(Qt::black));
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(letter));
        painter.end();
        // A checkable button takes the On picture while it is checked, so nothing here has to
        // change the icon when it is pressed.
        icon.addPixmap(pixmap, QIcon::Normal, pressed ? QIcon::On : QIcon::Off);
    }
    return icon;
}

// A framed landscape: hills and a sun.
QIcon picture_icon()
{
    QPixmap pixmap(24, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(QColor(200, 230, 255));
    painter.drawRect(QRectF(1.5, 1.5, 21, 17));
    // The sun and the hills are plain fills; with the pen left on they would get the frame's
    // outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 190, 30));
    painter.drawEllipse(QPointF(17, 6.5), 2.5, 2.5);
    QPainterPath hills;
    hills.moveTo(2, 18);
    hills.lineTo(8, 9);
    hills.lineTo(12, 14);
    hills.lineTo(15, 11);
    hills.lineTo(22, 18);
    hills.closeSubpath();
    painter.setBrush(QColor(60, 140, 60));
    painter.drawPath(hills);
    return QIcon(pixmap);
}

QToolButton* make_toggle(QWidget* parent, const char* name, const QIcon& icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    // Makes the button keep its pressed state, which draft() reads back as the style flag.
    button->setCheckable(true);
    button->setIcon(icon);
    // The size of the pixmaps from style_icon(), so they are shown unscaled.
    button->setIconSize(QSize(18, 18));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

QLabel* heading(QWidget* parent, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// An item that is not in the list gives index -1, which leaves the list with nothing selected, and
// draft() would then read an empty text. Drafts from open_letterhead() hold only listed items, as
// it replaces others with defaults.
void pick(QComboBox* combo, const QString& item)
{
    combo->setCurrentIndex(combo->findText(item));
}

} // namespace

// Returns an empty string when the user cancels, which choose_picture() takes as no choice.
QString pick_picture_file(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Open"));
    dialog.setObjectName(QStringLiteral("cd"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The first filter is only a help in finding pictures: the second lets any existing file
    // through, so the returned path may be no picture at all.
    dialog.setNameFilters({QStringLiteral("Картинки (*.bmp *.dib *.gif *.jpg *.jpeg *.png *.tif *.tiff)"),
                           QStringLiteral("Все файлы (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

// The factory is kept, not a ready output, because each preview asks it for a new one. Picking a
// file goes through pick_picture_, which starts out as pick_picture_file().
LetterheadMasterDialog::LetterheadMasterDialog(SettingsStore& store, CurrentCase& current, WordOutputFactory word_output,
                                               QWidget* parent)
    // A fixed border with a close box only: no minimize or maximize box.
    : ModalDialog(QStringLiteral("blank"), QStringLiteral("Создайте собственный бланк"), parent,
                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                      | Qt::CustomizeWindowHint),
      store_(store), current_(current), word_output_(std::move(word_output)), pick_picture_(pick_picture_file)
{
    // Made once, outside the loop, and shared by the buttons of all rows.
    const QIcon italic_icon = style_icon(QChar(u'К'), false, true, false);
    const QIcon bold_icon = style_icon(QChar(u'Ж'), true, false, false);
    const QIcon underline_icon = style_icon(QChar(u'Ч'), false, false, true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    grid->addWidget(heading(this, QStringLiteral("Текст")), 0, 0);
    // Spans columns 1 to 5: the size, the three style buttons and the alignment.
    grid->addWidget(heading(this, QStringLiteral("Шрифт")), 0, 1, 1, 5);
    grid->addWidget(heading(this, QStringLiteral("Межстрок")), 0, 6);
    grid->addWidget(heading(this, QStringLiteral("Линия")), 0, 7, 1, 2);

    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const RowNames& names = kRowNames[k];
        RowControls& row = rows_[k];
        row.text = new QLineEdit(this);
        row.text->setObjectName(QLatin1String(names.text));
        row.text->setFrame(false);
        // Works on a copy of the field's palette and changes only the background, so the other
        // colours stay those of the theme.
        QPalette white = row.text->palette();
        white.setColor(QPalette::Base, Qt::white);
        row.text->setPalette(white);
        row.text->setMinimumWidth(360);
        // The items offered are the same lists open_letterhead() checks stored values against. A
        // list of other items here would let pick() miss a value that was accepted there.
        row.size = make_list(this, names.size, letterhead_sizes());
        row.italic = make_toggle(this, names.italic, italic_icon);
        row.bold = make_toggle(this, names.bold, bold_icon);
        row.underline = make_toggle(this, names.underline, underline_icon);
        row.alignment = make_list(this, names.alignment, letterhead_alignments());
        row.spacing = make_list(this, names.spacing, letterhead_spacings());
        row.rule_length = make_list(this, names.rule_length, letterhead_rule_lengths());
        row.rule_alignment = make_list(this, names.rule_alignment, letterhead_alignments());
        // Grid row 0 holds the headings, so the controls of rows_[0] go to grid row 1.
        const int r = int(k) + 1;
        grid->addWidget(row.text, r, 0);
        grid->addWidget(row.size, r, 1);
        grid->addWidget(row.italic, r, 2);
        grid->addWidget(row.bold, r, 3);
        grid->addWidget(row.underline, r, 4);
        grid->addWidget(row.alignment, r, 5);
        grid->addWidget(row.spacing, r, 6);
        grid->addWidget(row.rule_length, r, 7);
        grid->addWidget(row.rule_alignment, r, 8);
    }
    // Spare width goes to the text column; the lists and buttons keep their own size.
    grid->setColumnStretch(0, 1);

    auto* insert_picture = new QToolButton(this);
    insert_picture->setObjectName(QStringLiteral("Command4"));
    insert_picture->setIcon(picture_icon());
    insert_picture->setIconSize(QSize(24, 20));
    insert_picture->setToolTip(QStringLiteral("Вставить картинку"));
    // Uses the same codes as the text rows.
    picture_alignment_ = make_list(this, "Combo21", letterhead_alignments());
    auto* width_label = new QLabel(QStringLiteral("Ширина рисунка, см"), this);
    picture_width_ = new QLineEdit(this);
    picture_width_->setObjectName(QStringLiteral("Text11"));
    picture_width_->setMaximumWidth(56);
    picture_width_->setToolTip(QStringLiteral("Пусто: рисунок своего размера, не шире 4 см"));
    width_label->setBuddy(picture_width_);
    letterhead_print_ = new QCheckBox(QStringLiteral("Печать бланка"), this);
    letterhead_print_->setObjectName(QStringLiteral("Check31"));
    picture_print_ = new QCheckBox(QStringLiteral("Печать картинки"), this);
    picture_print_->setObjectName(QStringLiteral("Check32"));

    QPushButton* save_button = make_button("Command2", QStringLiteral("Сохранить"));
    QPushButton* preview_button = make_button("Command3", QStringLiteral("Просмотр"));
    // Enter in a text field therefore asks for the preview and does not save or close.
    preview_button->setDefault(true);
    QPushButton* help_button = make_button("Command5", QStringLiteral("Справка"));
    QPushButton* close_button = make_button("Command1", QStringLiteral("Закрыть"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(insert_picture);
    bottom->addWidget(picture_alignment_);
    bottom->addSpacing(8);
    bottom->addWidget(width_label);
    bottom->addWidget(picture_width_);
    bottom->addSpacing(16);
    bottom->addWidget(letterhead_print_);
    bottom->addWidget(picture_print_);
    // Pushes the four buttons to the right edge.
    bottom->addStretch(1);
    bottom->addWidget(save_button);
    bottom->addWidget(preview_button);
    bottom->addWidget(help_button);
    bottom->addWidget(close_button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    // Holds the window at the size its contents ask for, in keeping with the fixed border set in
    // the window flags.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(insert_picture, &QToolButton::clicked, this, &LetterheadMasterDialog::choose_picture);
    connect(save_button, &QPushButton::clicked, this, &LetterheadMasterDialog::save);
    connect(preview_button, &QPushButton::clicked, this, &LetterheadMasterDialog::preview);
    connect(help_button, &QPushButton::clicked, this, &LetterheadMasterDialog::show_help);
    // Closes without going through save(), so the edits and a newly picked picture are not written
    // by this button.
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    // Has to come last: show_draft() uses the row controls, the picture fields and the check
    // boxes, which must all exist by then.
    show_draft(open_letterhead(store_));
}

// The counterpart of draft(). A new setting needs a line in both: missing here, the control would
// not show the stored value; missing there, the user's change would not reach save() or preview().
// The path in chosen_picture is not taken over, as it has no control.
void LetterheadMasterDialog::show_draft(const LetterheadDraft& draft)
{
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const LetterheadRow& row = draft.rows[k];
        RowControls& controls = rows_[k];
        controls.text->setText(row.text);
        pick(controls.size, row.size);
        controls.italic->setChecked(row.italic);
        controls.bold->setChecked(row.bold);
        controls.underline->setChecked(row.underline);
        pick(controls.alignment, row.alignment);
        pick(controls.spacing, row.spacing);
        pick(controls.rule_length, row.rule_length);
        pick(controls.rule_alignment, row.rule_alignment);
    }
    pick(picture_alignment_, draft.picture_alignment);
    // Shown as stored, without a check that it is a number.
    picture_width_->setText(draft.picture_width);
    letterhead_print_->setChecked(draft.letterhead_print);
    picture_print_->setChecked(draft.picture_print);
}

// Builds a new draft from the controls at each call and changes nothing in the window, so it can
// be taken as often as needed.
LetterheadDraft LetterheadMasterDialog::draft() const
{
    LetterheadDraft draft;
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const RowControls& controls = rows_[k];
        LetterheadRow& row = draft.rows[k];
        row.text = controls.text->text();
        // The visible text of an item is itself the stored value, so no translation between
        // captions and codes is needed.
        row.size = controls.size->currentText();
        row.italic = controls.italic->isChecked();
        row.bold = controls.bold->isChecked();
        row.underline = controls.underline->isChecked();
        row.alignment = controls.alignment->currentText();
        row.spacing = controls.spacing->currentText();
        row.rule_length = controls.rule_length->currentText();
        row.rule_alignment = controls.rule_alignment->currentText();
    }
    draft.picture_alignment = picture_alignment_->currentText();
    // Taken as typed; save_letterhead() trims the spaces around it.
    draft.picture_width = picture_width_->text();
    draft.letterhead_print = letterhead_print_->isChecked();
    draft.picture_print = picture_print_->isChecked();
    // Stays empty until a picture is picked, and save_letterhead() then leaves the stored path
    // alone.
    draft.chosen_picture = chosen_picture_;
    return draft;
}

void LetterheadMasterDialog::choose_picture()
{
    // With no picker set, the click acts like a cancelled choice.
    const QString path = pick_picture_ ? pick_picture_(this) : QString();
    // Cancelling keeps the picture picked before; a second choice replaces the first. The store is
    // not touched yet.
    if (!path.isEmpty())
        chosen_picture_ = path;
}

void LetterheadMasterDialog::save()
{
    // A failure is known only after all the values have been handed to the store, so pressing the
    // button again writes the whole draft once more.
    if (!save_letterhead(store_, draft())) {
        // Kept open, so the design is not lost.
        show_message(this, store_write_error_text(store_), windowTitle());
        return;
    }
    // Reached only after a successful write, so an accepted dialog means the design was stored.
    accept();
}

void LetterheadMasterDialog::preview()
{
    // Each preview gets an output of its own, destroyed when this method returns. The factory has
    // to return an object, as it is used without a check.
    std::unique_ptr<WordOutput> out = word_output_(QStringLiteral("Бланк"), QString());
    // Takes the draft from the controls, so the preview follows edits that have not been saved.
    // False is reported as a store write error, and the window stays open in both cases for
    // further changes.
    if (!render_from_dialog(*out, store_, draft()))
        show_message(this, store_write_error_text(store_), windowTitle());
}

void LetterheadMasterDialog::show_help()
{
    open_help_window(this, HelpTopicId::Letterhead);
}

} // namespace kovir
