#include "records/archive_search.h"

#include "app/app_context.h"
#include "app/current_case.h"
#include "help/help_window.h"
#include "records/protocol_search.h"
#include "records/protocol_viewer.h"
#include "records/text_file.h"
#include "widgets/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>


namespace kovir {

ArchiveSearch::ArchiveSearch(AppContext& context, QWidget* parent)
    : ModalDialog(QStringLiteral("sorch"), QStringLiteral("Поиск эпикризов"), parent), context_(context)
{
    name_prefix_ = new QLineEdit(this);
    name_prefix_->setObjectName(QStringLiteral("Text1"));
    found_ = new QListWidget(this);
    found_->setObjectName(QStringLiteral("list1"));
    QPushButton* search = make_button("Command1", QStringLiteral("Поиск"));
    QPushButton* journal = make_button("Command3", QStringLiteral("Журнал"));
    QPushButton* help = make_button("Command4", QStringLiteral("Справка"));
    QPushButton* close_button = make_button("Command2", QStringLiteral("Закрыть"));
    for (QPushButton* b : {search, journal, help, close_button})
        b->setMinimumWidth(100);
    search->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(8);
    layout->addWidget(name_prefix_, 0, 0);
    layout->addWidget(search, 0, 1);
    layout->addWidget(found_, 1, 0, 4, 1);
    layout->addWidget(journal, 1, 1);
    layout->addWidget(help, 2, 1);
    layout->setRowStretch(3, 1);
    layout->addWidget(close_button, 4, 1);
    resize(520, 380);

    if (!context_.current.patient_name.isEmpty())
        name_prefix_->setText(context_.current.patient_name);

    connect(search, &QPushButton::clicked, this, &ArchiveSearch::on_search);
    connect(journal, &QPushButton::clicked, this, &ArchiveSearch::on_journal);
    connect(help, &QPushButton::clicked, this, &ArchiveSearch::on_help);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    connect(found_, &QListWidget::itemDoubleClicked, this, &ArchiveSearch::on_list_double_click);
}

void ArchiveSearch::on_search()
{
    const QString typed = name_prefix_->text();
    if (typed.isEmpty())
        return;
    found_->clear();
    const QStringList found = find_protocols(context_.protocol_dir(), typed);
    if (found.isEmpty()) {
        show_message(this, QStringLiteral("Пациент не найден"), QStringLiteral("Поиск окончен"));
        return;
    }
    found_->addItems(found);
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
    open_help_window(this, HelpTopicId::Search);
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
    const QListWidgetItem* item = found_->currentItem();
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
