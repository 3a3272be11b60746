/*
 * Runs a dialog that finds protocols in two ways and opens the chosen one. A name alone is looked
 * up in the protocol folder at once; words or dates go to the shared index, whose answer comes
 * through on_found(). ask() keeps the ticket of that search in awaited_, where 0 means nothing is
 * awaited, and on_found() drops answers with another ticket. While the last answer is marked
 * incomplete, on_progress() and on_pass_finished() may send last_request_ again, so the list
 * follows the index. A name search resets this state, which keeps late answers off its list.
 */
#include "records/archive_search.h"

#include "app/app_context.h"
#include "app/current_case.h"
#include "app/dates.h"
#include "help/help_window.h"
#include "records/found_line_delegate.h"
#include "records/protocol_search.h"
#include "records/protocol_viewer.h"
#include "records/text_file.h"
#include "textsearch/index_keeper.h"
#include "textsearch/text_query.h"
#include "widgets/messages.h"
#include "wordout/print_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <limits>

namespace kovir {

namespace {

// A date box: empty is an open end; anything else must be a date.
bool read_date(QLineEdit* box, std::optional<QDate>& date, QString& problem)
{
    // An empty box leaves date as the caller gave it, here unset; false is returned only with
    // problem filled in.
    const QString typed = box->text().trimmed();
    if (typed.isEmpty())
        return true;
    date = parse_typed_date(typed);
    if (!date)
        problem = QStringLiteral("Дата «%1» не распознана: введите её как дд.мм.гггг.").arg(typed);
    return date.has_value();
}

QLineEdit* make_date_box(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    box->setMaxLength(10);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
    return box;
}

QLabel* make_label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Builds the widgets first, then takes over the state the program already has, and connects the
// signals last. on_progress() may be called from here, so progress_ and cancel_ must exist by
// then.
ArchiveSearch::ArchiveSearch(AppContext& context, ProtocolIndexKeeper& index, QWidget* parent)
    : ModalDialog(QStringLiteral("sorch"), QStringLiteral("Поиск эпикризов"), parent), context_(context), index_(index)
{
    name_prefix_ = new QLineEdit(this);
    name_prefix_->setObjectName(QStringLiteral("Text1"));
    name_prefix_->setPlaceholderText(QStringLiteral("Начало фамилии"));
    text_words_ = new QLineEdit(this);
    text_words_->setObjectName(QStringLiteral("TextWords"));
    text_words_->setPlaceholderText(QStringLiteral("Слова из протокола"));
    text_words_->setToolTip(QStringLiteral("Слова из текста протоколов: «псориаз мази» — оба слова в любой форме, "
                                           "\"мазь бетаметазон\" — эти слова подряд, псор* — начало слова"));
    date_from_ = make_date_box(this, "DateFrom");
    date_to_ = make_date_box(this, "DateTo");
    found_ = new QListWidget(this);
    found_->setObjectName(QStringLiteral("list1"));
    // The view does not own its delegate; the parent given here does.
    found_->setItemDelegate(new FoundLineDelegate(found_));
    found_count_ = new QLabel(this);
    found_count_->setObjectName(QStringLiteral("FoundCount"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("IndexProgress"));
    progress_->setFormat(QStringLiteral("Индексирование протоколов: %v из %m"));
    cancel_ = make_button("IndexCancel", QStringLiteral("Отмена"));
    progress_->hide();
    cancel_->hide();
    QPushButton* search = make_button("Command1", QStringLiteral("Поиск"));
    QPushButton* journal = make_button("Command3", QStringLiteral("Журнал"));
    QPushButton* help = make_button("Command4", QStringLiteral("Справка"));
    QPushButton* close_button = make_button("Command2", QStringLiteral("Закрыть"));
    QPushButton* kept_print = make_button("Command5", QStringLiteral("Печать"));
    for (QPushButton* b : {search, journal, help, close_button, kept_print})
        b->setMinimumWidth(100);
    search->setDefault(true);

    // The name box as before; the words and the dates beside it.
    auto* query = new QGridLayout;
    query->setHorizontalSpacing(6);
    query->addWidget(name_prefix_, 0, 0, 1, 2);
    query->addWidget(make_label(this, "TextLabel", QStringLiteral("Текст"), text_words_), 0, 2);
    query->addWidget(text_words_, 0, 3, 1, 4);
    query->addWidget(make_label(this, "DateFromLabel", QStringLiteral("с"), date_from_), 1, 2, Qt::AlignRight);
    query->addWidget(date_from_, 1, 3);
    query->addWidget(make_label(this, "DateToLabel", QStringLiteral("по"), date_to_), 1, 4);
    query->addWidget(date_to_, 1, 5);
    query->setColumnStretch(1, 2);
    query->setColumnStretch(6, 3);
    auto* results = new QVBoxLayout;
    results->addWidget(found_, 1);
    results->addWidget(found_count_);
    auto* building = new QHBoxLayout;
    building->addWidget(progress_, 1);
    building->addWidget(cancel_);
    results->addLayout(building);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(8);
    layout->addLayout(query, 0, 0);
    layout->addWidget(search, 0, 1, Qt::AlignTop);
    layout->addLayout(results, 1, 0, 4, 1);
    layout->addWidget(journal, 1, 1);
    layout->addWidget(help, 2, 1);
    layout->addWidget(kept_print, 3, 1, Qt::AlignTop);
    layout->setRowStretch(3, 1);
    layout->addWidget(close_button, 4, 1);
    resize(860, 480);

    // The current patient's name is put in the box, and a text search is narrowed by it too unless
    // the box is cleared.
    if (!context_.current.patient_name.isEmpty())
        name_prefix_->setText(context_.current.patient_name);
    // Opened while a first build runs: its progress at once.
    if (index_.long_pass_running())
        on_progress(index_.pass_done(), index_.pass_total());

    connect(search, &QPushButton::clicked, this, &ArchiveSearch::on_search);
    connect(journal, &QPushButton::clicked, this, &ArchiveSearch::on_journal);
    connect(help, &QPushButton::clicked, this, &ArchiveSearch::on_help);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    connect(kept_print, &QPushButton::clicked, this, [this] { open_kept_print(context_, this, list_text()); });
    connect(found_, &QListWidget::itemDoubleClicked, this, &ArchiveSearch::on_list_double_click);
    connect(cancel_, &QPushButton::clicked, &index_, &ProtocolIndexKeeper::cancel_pass);
    connect(&index_, &ProtocolIndexKeeper::found, this, &ArchiveSearch::on_found);
    connect(&index_, &ProtocolIndexKeeper::progress, this, &ArchiveSearch::on_progress);
    connect(&index_, &ProtocolIndexKeeper::pass_finished, this, &ArchiveSearch::on_pass_finished);
}

// One filled box among words and dates is enough for the text search, and the name then goes along
// as name_prefix. Spaces alone count as empty.
void ArchiveSearch::on_search()
{
    // Without words or dates the search is by name alone, as it always was.
    const bool by_text = !text_words_->text().trimmed().isEmpty() || !date_from_->text().trimmed().isEmpty()
        || !date_to_->text().trimmed().isEmpty();
    if (by_text)
        on_text_search();
    else
        on_name_search();
}

void ArchiveSearch::on_name_search()
{
    const QString typed = name_prefix_->text();
    if (typed.isEmpty())
        return;
    // The list is the name search's now: no answer or refresh of the text search replaces it.
    awaited_ = 0;
    // With this off, neither on_progress() nor on_pass_finished() repeats the last text search
    // over the list of names.
    last_incomplete_ = false;
    found_count_->clear();
    found_->clear();
    // Asked first, so that an unreachable folder is not reported as a patient not found.
    if (!protocol_folder_reachable(context_.protocol_dir())) {
        show_message(this, unreachable_folder_message(context_.protocol_dir()), QStringLiteral("Поиск окончен"));
        return;
    }
    const QStringList found = find_protocols(context_.protocol_dir(), typed);
    if (found.isEmpty()) {
        show_message(this, QStringLiteral("Пациент не найден"), QStringLiteral("Поиск окончен"));
        return;
    }
    found_->addItems(found);
}

// Checks the input step by step and returns at the first fault with one message. Until the folder
// check the old list and the search behind it are untouched, so a typing mistake does not lose
// them.
void ArchiveSearch::on_text_search()
{
    const QString title = QStringLiteral("Поиск");
    TextSearchRequest request;
    request.words = text_words_->text();
    request.name_prefix = name_prefix_->text();
    QString problem;
    if (!read_date(date_from_, request.from, problem) || !read_date(date_to_, request.to, problem)) {
        show_message(this, problem, title);
        return;
    }
    if (request.from && request.to && *request.from > *request.to) {
        show_message(this, QStringLiteral("Дата «с» позже даты «по»."), title);
        return;
    }
    // Parsed here only to check it: the request carries the words as typed.
    const TextQuery query = parse_text_query(request.words);
    if (!query.problem.isEmpty()) {
        show_message(this, query.problem, title);
        return;
    }
    // Words that give no term are still accepted when a date is set, as the search then has a
    // limit to go by.
    if (query.terms.isEmpty() && !request.from && !request.to) {
        show_message(this, QStringLiteral("В поле «Текст» нет ни одного слова для поиска."), title);
        return;
    }
    if (!protocol_folder_reachable(context_.protocol_dir())) {
        found_->clear();
        found_count_->clear();
        show_message(this, unreachable_folder_message(context_.protocol_dir()), QStringLiteral("Поиск окончен"));
        return;
    }
    // A new search by the user gets its three repeats afresh. ask() must not do this:
    // on_pass_finished() repeats through it and would never reach its limit.
    asked_again_ = 0;
    ask(request);
}

void ArchiveSearch::ask(const TextSearchRequest& request, bool refresh)
{
    last_request_ = request;
    if (!refresh)
        found_count_->setText(QStringLiteral("Поиск…"));
    // A newer ticket replaces the older, whose answer on_found() then drops. The ticket is known
    // only when search() returns, so an answer can be matched only after that.
    awaited_ = index_.search(request, !refresh);
}

void ArchiveSearch::on_found(quint64 ticket, const TextSearchResult& result)
{
    if (ticket != awaited_)
        return; // an earlier search, or one another dialog asked for
    awaited_ = 0;
    // Restarted with each accepted answer, failed ones too; on_progress() measures its pause from
    // here.
    answered_.start();
    last_incomplete_ = !result.complete;
    found_->clear();
    found_count_->clear();
    if (result.folder_unreachable) {
        show_message(this, unreachable_folder_message(context_.protocol_dir()), QStringLiteral("Поиск окончен"));
        return;
    }
    if (!result.failure.isEmpty()) {
        show_message(this, result.failure, QStringLiteral("Поиск"));
        return;
    }
    show_found(result);
    // No message while the index is incomplete: a repeat may still find something, and a box at
    // each refresh would interrupt the user.
    if (result.total == 0 && result.complete)
        show_message(this, QStringLiteral("Протоколы не найдены"), QStringLiteral("Поиск окончен"));
}

// Fills the list and the count line. With 200 shown of 350 found the text is "показаны первые 200
// из 350"; with all shown it is "найдено: 350"; an incomplete index adds how many protocols were
// looked through.
void ArchiveSearch::show_found(const TextSearchResult& result)
{
    for (const FoundProtocol& p : result.shown) {
        // The item adds itself to found_, which owns it. Its text must stay the file name, since
        // on_list_double_click() builds the path from it through list_text().
        auto* item = new QListWidgetItem(p.file_name, found_);
        item->setData(kFoundLineRole, p.line);
        item->setData(kFoundHtmlRole, found_protocol_html(p));
    }
    QString count = result.total > result.shown.size()
        ? QStringLiteral("показаны первые %1 из %2").arg(result.shown.size()).arg(result.total)
        : QStringLiteral("найдено: %1").arg(result.total);
    if (!result.complete)
        count += QStringLiteral("; индекс ещё не готов: просмотрено %1 из %2 протоколов")
                     .arg(result.indexed)
                     .arg(result.listed);
    found_count_->setText(count);
}

// Shows how far a pass has come and, while it runs, refreshes an incomplete result. A signal 1.5 s
// after the last answer asks for nothing; one at 2.1 s gives 2100 > 2000 and asks again. That sets
// awaited_, so no second refresh goes out until the answer comes and restarts the clock.
void ArchiveSearch::on_progress(qint64 done, qint64 total)
{
    // QProgressBar counts in int, so larger numbers are cut to its maximum. The range goes first,
    // as a value outside it is ignored.
    progress_->setRange(0, int(std::min<qint64>(total, std::numeric_limits<int>::max())));
    progress_->setValue(int(std::min<qint64>(done, std::numeric_limits<int>::max())));
    progress_->show();
    cancel_->show();
    // What a build has indexed by now, every few seconds, without waiting for its end.
    if (last_incomplete_ && awaited_ == 0 && answered_.isValid() && answered_.elapsed() > 2000)
        ask(last_request_, true);
}

// Ends the progress display and decides on a repeat. With in_step false it only refreshes, since a
// full search could start the cancelled pass again. With in_step true it asks in full; as that may
// start another pass ending here, asked_again_ stops it after three times.
void ArchiveSearch::on_pass_finished(bool in_step)
{
    progress_->hide();
    cancel_->hide();
    if (!last_incomplete_ || awaited_ != 0)
        return;
    // What was found while the index was being made is looked for again in the whole of it; a
    // cancelled build shows how far it came.
    if (!in_step) {
        ask(last_request_, true);
    } else if (asked_again_ < 3) {
        ++asked_again_;
        ask(last_request_);
    }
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
    // An empty list has no current item and gives an empty string, on which on_list_double_click()
    // does nothing.
    const QListWidgetItem* item = found_->currentItem();
    return item ? item->text() : QString();
}

void ArchiveSearch::show_file(const QString& path)
{
    // No value means the file could not be read, which is reported; an empty file opens no window
    // and gives no message.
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
