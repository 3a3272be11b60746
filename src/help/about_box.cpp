/*
 * Builds the fixed-size "О программе" dialog: a picture on the left, the texts on the right and
 * one button below. The constructor does all the work, creating the widgets first and then nesting
 * the text column in a top row and that row in the outer layout. The widgets are children of the
 * dialog and are deleted with it.
 */
#include "help/about_box.h"

#include "app/product.h"
#include "help/pictures.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovir {

namespace {

// One row of text and the object name its label gets; the constructor groups rows in arrays so
// that a line can be added without touching the layout code.
struct AboutLine {
    const char* name;
    QString text;
};

// The text colour is set to black whatever the system's palette, and the name is read as Latin-1,
// so it should stay plain ASCII.
QLabel* make_label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

} // namespace

AboutBox::AboutBox(const QString& data_dir, QWidget* parent)
    : ModalDialog(QStringLiteral("frmabout"), QStringLiteral("О программе"), parent,
                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                      | Qt::CustomizeWindowHint)
{
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(about_picture(56));
    picture->setFixedSize(56, 56);

    QLabel* name = make_label(this, "Label1", product_name());
    QFont name_font = name->font();
    name_font.setBold(true);
    // The product name is scaled from the dialog's own font, so a 10-point font gives 16 points.
    name_font.setPointSizeF(name_font.pointSizeF() * 1.6);
    name->setFont(name_font);
    QLabel* version = make_label(this, "Label2", QStringLiteral("Версия ") + product_version());

    const AboutLine first_group[] = {
        {"Label3", QStringLiteral("Программа для дерматовенерологического отделения")},
        {"Label4", QStringLiteral("Эпикризы, осмотры и дневники наблюдения")},
        {"Label5", QStringLiteral("Для одного рабочего места")},
    };
    const AboutLine second_group[] = {
        {"Label6", QStringLiteral("Электронная почта: поддержка@kovir.local")},
        {"Label7", QStringLiteral("Сайт: www.kovir.local")},
    };

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame is drawn in the WindowText colour, so this is what makes the line black.
    QPalette line_pal = line->palette();
    line_pal.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(line_pal);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addSpacing(10);
    for (const AboutLine& l : first_group)
        texts->addWidget(make_label(this, l.name, l.text));
    texts->addSpacing(6);
    texts->addWidget(line);
    texts->addSpacing(6);
    for (const AboutLine& l : second_group)
        texts->addWidget(make_label(this, l.name, l.text));
    texts->addSpacing(10);
    QLabel* data
        = make_label(this, "dataFolder", QStringLiteral("Папка данных: %1").arg(QDir::toNativeSeparators(data_dir)));
    data->setTextInteractionFlags(Qt::TextSelectableByMouse); // to be copied into a file manager
    texts->addWidget(data);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    // Makes Enter press the button, which closes the dialog through accept().
    ok->setDefault(true);
    ok->setMinimumWidth(96);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->addLayout(top);
    layout->addSpacing(14);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Ties the dialog to its size hint, so it cannot be resized by hand; the labels do not wrap,
    // so a long data folder path makes it wider.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace kovir
