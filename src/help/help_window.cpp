/*
 * Shows one help topic a page at a time in a modal window. The constructor builds the widgets,
 * connects the labels and draws the first page; after that next_page and previous_page move page_
 * and call show_page to redraw. page_ counts from 1 and is the only paging state, and the two
 * paging labels are enabled or disabled to match it.
 */
#include "help/help_window.h"

#include "help/pictures.h"
#include "widgets/press_label.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kovir {

namespace {

const QColor kTeal(0, 128, 128);
const QColor kGreen(0, 128, 0);

// Makes one of the two paging labels; the parent owns it.
PressLabel* make_page_label(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new PressLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(13.5);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    // The colour is set for each palette group separately, so a label turns pale when paging
    // disables it but stays green when the window loses focus.
    pal.setColor(QPalette::Active, QPalette::WindowText, kGreen);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, kGreen);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xb8, 0xc8, 0xb8));
    label->setPalette(pal);
    label->setFixedSize(44, 30);
    return label;
}

} // namespace

// Blocks until the window is closed, so the window can live on the stack.
void open_help_window(QWidget* parent, HelpTopicId topic)
{
    HelpWindow window(topic, parent);
    window.exec();
}

// topic_ refers to the topic that help_topic returns and does not copy it, so the topic must
// outlive the window. It needs at least one page, as the constructor draws page 1 at once.
HelpWindow::HelpWindow(HelpTopicId topic, QWidget* parent)
    // A sizable tool window without a caption: no title bar, no taskbar entry.
    : ModalDialog(QStringLiteral("help"), QStringLiteral("Справка"), parent, Qt::Tool | Qt::CustomizeWindowHint),
      topic_(help_topic(topic))
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(help_picture(36));
    picture->setFixedSize(36, 36);

    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("Text2"));
    title_->setFrame(false);
    title_->setReadOnly(true);
    // Without focus the read-only title never shows a caret or takes a tab stop.
    title_->setFocusPolicy(Qt::NoFocus);
    QFont title_font = title_->font();
    title_font.setBold(true);
    title_font.setPointSizeF(13.5);
    title_->setFont(title_font);
    QPalette title_pal = title_->palette();
    title_pal.setColor(QPalette::Text, kTeal);
    title_pal.setColor(QPalette::Base, Qt::white);
    title_->setPalette(title_pal);

    page_text_ = new QTextEdit(this);
    page_text_->setObjectName(QStringLiteral("Text1"));
    page_text_->setReadOnly(true);
    page_text_->setAcceptRichText(false);
    QFont page_font = page_text_->font();
    page_font.setPointSizeF(page_font.pointSizeF() + 1);
    page_text_->setFont(page_font);

    previous_ = make_page_label(this, "Label1", QStringLiteral("<<"));
    previous_->setToolTip(QStringLiteral("Назад"));
    next_ = make_page_label(this, "Label2", QStringLiteral(">>"));
    next_->setToolTip(QStringLiteral("Далее"));
    close_label_ = new PressLabel(QString(), this);
    close_label_->setObjectName(QStringLiteral("Label3"));
    close_label_->setFixedSize(16, 16);
    close_label_->setToolTip(QStringLiteral("Закрыть"));
    // Makes Qt fill the label with its own Window colour, the teal set below.
    close_label_->setAutoFillBackground(true);
    QPalette close_pal = close_label_->palette();
    close_pal.setColor(QPalette::Window, kTeal);
    close_pal.setColor(QPalette::WindowText, Qt::black);
    close_label_->setPalette(close_pal);

    auto* title_row = new QHBoxLayout;
    title_row->setSpacing(10);
    title_row->addWidget(picture);
    title_row->addWidget(title_, 1);

    auto* paging_row = new QHBoxLayout;
    paging_row->addStretch(1);
    paging_row->addWidget(previous_);
    paging_row->addSpacing(40);
    paging_row->addWidget(close_label_, 0, Qt::AlignVCenter);
    paging_row->addSpacing(40);
    paging_row->addWidget(next_);
    paging_row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 6);
    layout->setSpacing(6);
    layout->addLayout(title_row);
    layout->addWidget(page_text_, 1);
    layout->addLayout(paging_row);

    connect(previous_, &PressLabel::clicked, this, &HelpWindow::previous_page);
    connect(next_, &PressLabel::clicked, this, &HelpWindow::next_page);
    connect(close_label_, &PressLabel::clicked, this, &QWidget::close);

    resize(560, 400);
    // Page 1 has nothing before it, and a topic of a single page starts with both paging labels
    // disabled.
    previous_->setEnabled(false);
    next_->setEnabled(topic_.page_count() > 1);
    show_page();
}

void HelpWindow::showEvent(QShowEvent* event)
{
    // The QDialog handler is named directly, so ModalDialog gets no chance to place the window;
    // the move below decides the position.
    QDialog::showEvent(event);
    // On a second monitor the top left corner need not be (0, 0), so it is taken from the window's
    // own screen.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    move(screen ? screen->geometry().topLeft() : QPoint(0, 0));
}

void HelpWindow::show_page()
{
    // Page 1 is entry 0 of both lists, so titles needs an entry for each page.
    title_->setText(topic_.titles.at(page_ - 1));
    // Brings the start of a title wider than the field into view.
    title_->setCursorPosition(0);
    // Plain text: each LF of the page is a line break.
    page_text_->setPlainText(topic_.pages.at(page_ - 1));
}

void HelpWindow::next_page()
{
    // Keeps page_ within the lists even if a call comes on the last page.
    if (page_ >= topic_.page_count())
        return;
    // After a step forward there is a page behind. With three pages, a step from 2 makes page_ 3,
    // which equals the count, and ">>" is disabled.
    previous_->setEnabled(true);
    ++page_;
    show_page();
    if (page_ == topic_.page_count())
        next_->setEnabled(false);
}

void HelpWindow::previous_page()
{
    if (page_ <= 1)
        return;
    // The mirror of next_page: a step back from page 2 reaches 1 and disables "<<".
    next_->setEnabled(true);
    --page_;
    show_page();
    if (page_ == 1)
        previous_->setEnabled(false);
}

} // namespace kovir
