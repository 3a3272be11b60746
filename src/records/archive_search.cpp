#include "records/archive_search.h"

#include "app/app_context.h"
#include "app/current_case.h"
#include "app/messages.h"
#include "help/help_window.h"
#include "records/protocol_search.h"
#include "records/protocol_viewer.h"
#include "records/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>


namespace kovir {

ArchiveSearch::ArchiveSearch(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("sorch"));
    setWindowTitle(QStringLiteral("Поиск эпикризов"));
    setModal(true);

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("list1"));
    auto make_button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(100);
        return b;
    };
    command1_ = make_button("Command1", QStringLiteral("Поиск"));
    command3_ = make_button("Command3", QStringLiteral("Журнал"));
    command4_ = make_button("Command4", QStringLiteral("Справка"));
    command2_ = make_button("Command2", QStringLiteral("Закрыть"));
    command1_->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(8);
    layout->addWidget(text1_, 0, 0);
    layout->addWidget(command1_, 0, 1);
    layout->addWidget(list1_, 1, 0, 4, 1);
    layout->addWidget(command3_, 1, 1);
    layout->addWidget(command4_, 2, 1);
    layout->setRowStretch(3, 1);
    layout->addWidget(command2_, 4, 1);
    resize(520, 380);

    if (!context_.current.patient_name.isEmpty())
        text1_->setText(context_.current.patient_name);

    connect(command1_, &QPushButton::clicked, this, &ArchiveSearch::on_search);
    connect(command3_, &QPushButton::clicked, this, &ArchiveSearch::on_journal);
    connect(command4_, &QPushButton::clicked, this, &ArchiveSearch::on_help);
    connect(command2_, &QPushButton::clicked, this, &QDialog::reject);
    connect(list1_, &QListWidget::itemDoubleClicked, this, &ArchiveSearch::on_list_double_click);
}

void ArchiveSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    center_on_screen(this);
}

void ArchiveSearch::on_search()
{
    const QString typed = text1_->text();
    if (typed.isEmpty())
        return;
    list1_->clear();
    const QStringList found = find_protocols(context_.protocol_dir(), typed);
    if (found.isEmpty()) {
        show_message(this, QStringLiteral("Пациент не найден"), QStringLiteral("Поиск окончен"));
        return;
    }
    list1_->addItems(found);
}

void ArchiveSearch::on_journal()
{
    const QString journal = context_.journal_path();
    if (!QFileInfo::exists(journal)) {
        show_message(this, QStringLiteral("Журнал отсутствует"), QStringLiteral("Внимание!"));
        return;
    }
    show_file(journal);
}

void ArchiveSearch::on_help()
{
    context_.current.help_search = true;
    open_help_window(this, context_.current);
}

void ArchiveSearch::on_list_double_click()
{
    const QString name = list_text();
    if (name.isEmpty())
        return;
    const QString path = QDir(context_.protocol_dir()).filePath(name);
    // The name may have become a link to somewhere else since it was listed.
    if (!is_protocol_file(context_.protocol_dir(), path)) {
        show_unreadable(path);
        return;
    }
    show_file(path);
}

void ArchiveSearch::show_unreadable(const QString& path)
{
    show_message(this,
                 QStringLiteral("Не удалось прочитать файл %1: возможно, он удалён, переименован или недоступен.")
                     .arg(QDir::toNativeSeparators(path)),
                 QStringLiteral("Внимание!"));
}

QString ArchiveSearch::list_text() const
{
    const QListWidgetItem* item = list1_->currentItem();
    return item ? item->text() : QString();
}

void ArchiveSearch::show_file(const QString& path)
{
    const std::optional<QStringList> lines = read_lines(path, nullptr);
    if (!lines) {
        show_unreadable(path);
        return;
    }
    if (lines->isEmpty())
        return;
    ProtocolViewer viewer(list_text(), *lines, this);
    viewer.exec();
}

} // namespace kovir
