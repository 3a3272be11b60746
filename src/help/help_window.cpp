#include "help/help_window.h"

#include "app/current_case.h"
#include "app/press_label.h"
#include "help/help_topics.h"
#include "help/pictures.h"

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
    pal.setColor(QPalette::Active, QPalette::WindowText, kGreen);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, kGreen);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xb8, 0xc8, 0xb8));
    label->setPalette(pal);
    label->setFixedSize(44, 30);
    return label;
}

} // namespace

void open_help_window(QWidget* parent, CurrentCase& current)
{
    HelpWindow window(current, parent);
    window.exec();
}

HelpWindow::HelpWindow(CurrentCase& current, QWidget* parent)
    // A sizable tool window without a caption: no title bar, no taskbar entry.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint), current_(current)
{
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Справка"));
    setModal(true);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(help_picture(36));
    picture->setFixedSize(36, 36);

    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFrame(false);
    text2_->setReadOnly(true);
    text2_->setFocusPolicy(Qt::NoFocus);
    QFont title_font = text2_->font();
    title_font.setBold(true);
    title_font.setPointSizeF(13.5);
    text2_->setFont(title_font);
    QPalette title_pal = text2_->palette();
    title_pal.setColor(QPalette::Text, kTeal);
    title_pal.setColor(QPalette::Base, Qt::white);
    text2_->setPalette(title_pal);

    text1_ = new QTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setAcceptRichText(false);
    QFont page_font = text1_->font();
    page_font.setPointSizeF(page_font.pointSizeF() + 1);
    text1_->setFont(page_font);

    label1_ = make_page_label(this, "Label1", QStringLiteral("<<"));
    label1_->setToolTip(QStringLiteral("Назад"));
    label2_ = make_page_label(this, "Label2", QStringLiteral(">>"));
    label2_->setToolTip(QStringLiteral("Далее"));
    label3_ = new PressLabel(QString(), this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setFixedSize(16, 16);
    label3_->setToolTip(QStringLiteral("Закрыть"));
    label3_->setAutoFillBackground(true);
    QPalette close_pal = label3_->palette();
    close_pal.setColor(QPalette::Window, kTeal);
    close_pal.setColor(QPalette::WindowText, Qt::black);
    label3_->setPalette(close_pal);

    auto* title_row = new QHBoxLayout;
    title_row->setSpacing(10);
    title_row->addWidget(picture);
    title_row->addWidget(text2_, 1);

    auto* paging_row = new QHBoxLayout;
    paging_row->addStretch(1);
    paging_row->addWidget(label1_);
    paging_row->addSpacing(40);
    paging_row->addWidget(label3_, 0, Qt::AlignVCenter);
    paging_row->addSpacing(40);
    paging_row->addWidget(label2_);
    paging_row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 6);
    layout->setSpacing(6);
    layout->addLayout(title_row);
    layout->addWidget(text1_, 1);
    layout->addLayout(paging_row);

    connect(label1_, &PressLabel::clicked, this, &HelpWindow::previous_page);
    connect(label2_, &PressLabel::clicked, this, &HelpWindow::next_page);
    connect(label3_, &PressLabel::clicked, this, &QWidget::close);

    resize(560, 400);
    show_topic();
}

void HelpWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    move(screen ? screen->geometry().topLeft() : QPoint(0, 0));
}

void HelpWindow::show_topic()
{
    page_ = 1;
    const auto id = chosen_help_topic(current_);
    topic_ = id ? &help_topic(*id) : nullptr;
    label1_->setEnabled(false);
    label2_->setEnabled(topic_ && topic_->page_count() > 1);
    show_page();
}

void HelpWindow::show_page()
{
    if (!topic_) {
        text2_->clear();
        text1_->clear();
        return;
    }
    text2_->setText(topic_->titles.at(page_ - 1));
    text2_->setCursorPosition(0);
    // Plain text: each LF of the page is a line break.
    text1_->setPlainText(topic_->pages.at(page_ - 1));
}

void HelpWindow::next_page()
{
    if (!topic_ || page_ >= topic_->page_count())
        return;
    label1_->setEnabled(true);
    ++page_;
    show_page();
    if (page_ == topic_->page_count())
        label2_->setEnabled(false);
}

void HelpWindow::previous_page()
{
    if (!topic_ || page_ <= 1)
        return;
    label2_->setEnabled(true);
    --page_;
    show_page();
    if (page_ == 1)
        label1_->setEnabled(false);
}

// However the window closes, the next "Справка" starts from a clean state.
void HelpWindow::done(int result)
{
    if (!closed_) {
        closed_ = true;
        current_.clear_help_topics();
    }
    QDialog::done(result);
}

} // namespace kovir
