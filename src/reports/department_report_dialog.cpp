/*
 * Shows the department's report in a window, reading the journal on a worker thread while the
 * window stays usable. start_reading launches the thread, which fills reading_ and
 * worker_directory_ and posts its progress back; on_reading_done then moves the results into
 * contents_ and directory_ on the window's own thread. recount builds report_ from these and
 * refills the tables, the notes and the chart, so a change of dates needs no new reading. Saving
 * and printing take report_ as last counted. Cancelling, closing and destruction set
 * cancel_requested_, which is handed to the journal reader.
 */
#include "reports/department_report_dialog.h"

#include "app/app_context.h"
#include "reports/admissions_chart.h"
#include "reports/report_print.h"
#include "reports/report_spreadsheet.h"
#include "widgets/messages.h"
#include "wordout/paged_document.h"
#include "wordout/paged_word_output.h"
#include "wordout/print_commands.h"
#include "wordout/word_processor.h"

#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace kovir {

namespace {

const QString kCaption = QStringLiteral("Отчёт отделения");
const QString kWorkbookFilter = QStringLiteral("Книга Excel (*.xlsx)");
const QString kCsvFilter = QStringLiteral("Текст CSV для русских таблиц (*.csv)");

QTableWidget* make_table(QWidget* parent, const char* name)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return table;
}

// recount later finds three of these labels by the object name given here, so the names must
// agree.
QLabel* make_note(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// A page of the tabs: the table with its notes under it.
QWidget* table_page(QTableWidget* table, QLabel* notes)
{
    // Made without a parent: the layout hands the table and the notes over to the page, and addTab
    // hands the page to the tab widget.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(table, 1);
    layout->addWidget(notes);
    return page;
}

// The table's texts in the widget, figures to the right; the column of long texts (titles,
// journal lines) takes the room left, the whole text in its tip.
void fill(QTableWidget* widget, const ReportTable& table, int stretched)
{
    widget->clearContents();
    widget->setColumnCount(int(table.header.size()));
    widget->setHorizontalHeaderLabels(table.header);
    widget->setRowCount(int(table.rows.size()));
    // A column counts as figures when at least one of its cells has a number or decimals, so a
    // cell without a number still lines up with the rest of its column.
    std::vector<bool> figures(std::size_t(table.header.size()), false);
    for (const QList<ReportCell>& row : table.rows) {
        for (qsizetype c = 0; c < row.size() && c < qsizetype(figures.size()); ++c)
            figures[std::size_t(c)] = figures[std::size_t(c)] || row.at(c).number.has_value() || row.at(c).decimals > 0;
    }
    for (int r = 0; r < int(table.rows.size()); ++r) {
        const QList<ReportCell>& row = table.rows.at(r);
        for (int c = 0; c < int(row.size()) && c < int(figures.size()); ++c) {
            auto* item = new QTableWidgetItem(row.at(c).text);
            if (figures[std::size_t(c)])
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == stretched)
                item->setToolTip(row.at(c).text);
            widget->setItem(r, c, item);
        }
    }
    QHeaderView* header = widget->horizontalHeader();
    for (int c = 0; c < widget->columnCount(); ++c) {
        header->setSectionResizeMode(c, c == stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (c != stretched)
            widget->resizeColumnToContents(c);
    }
    // A stretched column takes up the spare width, so no scroll bar is shown; the month table
    // passes -1, stretches nothing and may scroll.
    widget->setHorizontalScrollBarPolicy(stretched >= 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// Integer division finds the quarter: August gives (8 - 1) / 3 * 3 + 1 = 7, so its quarter starts
// on 1 July.
QDate quarter_start(const QDate& date)
{
    return QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1);
}

} // namespace

// The dates are set before their signals are connected, so building the window causes no early
// recount. The closing recount gives the tables their headers while contents_ is still empty, and
// the reading starts last, when the widgets it updates exist.
DepartmentReportDialog::DepartmentReportDialog(AppContext& context, DirectorySource directory, QWidget* parent,
                                               const QDate& today)
    : ModalDialog(QStringLiteral("otchet"), kCaption, parent), context_(context),
      directory_source_(std::move(directory)), today_(today)
{
    from_ = new QDateEdit(QDate(today.year(), 1, 1), this);
    from_->setObjectName(QStringLiteral("DateFrom"));
    to_ = new QDateEdit(QDate(today.year(), 12, 31), this);
    to_->setObjectName(QStringLiteral("DateTo"));
    for (QDateEdit* edit : {from_, to_}) {
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setCalendarPopup(true);
    }
    QPushButton* month = make_button("PresetMonth", QStringLiteral("месяц"));
    QPushButton* quarter = make_button("PresetQuarter", QStringLiteral("квартал"));
    QPushButton* year = make_button("PresetYear", QStringLiteral("год"));

    by_month_ = make_table(this, "MonthTable");
    rule_ = make_note(this, "BedDayRule");
    chart_ = new AdmissionsChart(this);
    by_class_ = make_table(this, "ClassTable");
    top_codes_ = make_table(this, "TopCodes");
    unreadable_ = make_table(this, "Unreadable");

    auto* month_page = new QWidget;
    auto* month_layout = new QVBoxLayout(month_page);
    month_layout->addWidget(by_month_, 4);
    month_layout->addWidget(rule_);
    month_layout->addWidget(chart_, 3);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("Tables"));
    tabs->addTab(month_page, QStringLiteral("По месяцам"));
    tabs->addTab(table_page(by_class_, make_note(this, "ClassNotes")), QStringLiteral("По классам МКБ-10"));
    tabs->addTab(table_page(top_codes_, make_note(this, "TopNotes")), QStringLiteral("Частые шифры"));
    tabs->addTab(table_page(unreadable_, make_note(this, "UnreadableNotes")), QStringLiteral("Нечитаемые записи"));

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    cancel_ = make_button("Cancel", QStringLiteral("Отмена"));
    reread_ = make_button("Reread", QStringLiteral("Прочитать заново"));
    save_ = make_button("Save", QStringLiteral("Сохранить…"));
    print_ = make_button("Print", QStringLiteral("Печать"));
    QPushButton* close_button = make_button("Close", QStringLiteral("Закрыть"));

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Период: с"), this));
    period->addWidget(from_);
    period->addWidget(new QLabel(QStringLiteral("по"), this));
    period->addWidget(to_);
    period->addSpacing(12);
    period->addWidget(month);
    period->addWidget(quarter);
    period->addWidget(year);
    period->addStretch(1);

    auto* reading = new QHBoxLayout;
    reading->addWidget(progress_, 1);
    reading->addWidget(cancel_);
    reading->addWidget(reread_);

    auto* buttons = button_row({save_, print_, close_button});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(period);
    layout->addWidget(tabs, 1);
    layout->addWidget(status_);
    layout->addLayout(reading);
    layout->addLayout(buttons);
    resize(960, 760);

    connect(from_, &QDateEdit::dateChanged, this, &DepartmentReportDialog::recount);
    connect(to_, &QDateEdit::dateChanged, this, &DepartmentReportDialog::recount);
    connect(month, &QPushButton::clicked, this, [this] { set_preset(1); });
    connect(quarter, &QPushButton::clicked, this, [this] { set_preset(3); });
    connect(year, &QPushButton::clicked, this, [this] { set_preset(12); });
    connect(cancel_, &QPushButton::clicked, this, &DepartmentReportDialog::cancel_reading);
    connect(reread_, &QPushButton::clicked, this, &DepartmentReportDialog::start_reading);
    connect(save_, &QPushButton::clicked, this, &DepartmentReportDialog::on_save);
    connect(print_, &QPushButton::clicked, this, &DepartmentReportDialog::on_print);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    recount();
    start_reading();
}

// The thread's function uses members of this dialog, so the destructor has to wait for it before
// they go. directory_source_ is not given the cancel flag, so a directory load in progress is
// waited out.
DepartmentReportDialog::~DepartmentReportDialog()
{
    if (worker_) {
        cancel_requested_ = true;
        worker_->wait();
    }
}

// Only asks the reader to stop, without holding up the closing; the destructor does the waiting.
void DepartmentReportDialog::on_closed()
{
    cancel_requested_ = true;
}

void DepartmentReportDialog::start_reading()
{
    if (worker_)
        return;
    // Cleared before the thread starts, or a flag left from an earlier cancel would still be set
    // for the new reading.
    cancel_requested_ = false;
    // Busy until the first piece is read: the ICD-10 directory may still be in the making.
    progress_->setRange(0, 0);
    status_->setText(QStringLiteral("Чтение журнала…"));
    set_reading(true);
    // Taken here and copied into the thread's function, so the worker does not use context_.
    const QString journal = context_.journal_path();
    const QString protocols = context_.protocol_dir();
    worker_ = QThread::create([this, journal, protocols] {
        // Kept apart from directory_, which recount may be using on the window's thread, as the
        // dates can be changed during a reading.
        worker_directory_ = directory_source_ ? directory_source_() : nullptr;
        reading_ = read_department_journal(
            journal, protocols, worker_directory_, today_,
            [this](int per_mille) {
                // Widgets may be touched only on the GUI thread, so the call is queued to it;
                // calls still pending when the dialog is destroyed are dropped.
                QMetaObject::invokeMethod(
                    this, [this, per_mille] { on_progress(per_mille); }, Qt::QueuedConnection);
            },
            cancel_requested_);
    });
    worker_->setParent(this);
    // The dialog lives on the GUI thread, so the worker's signal is delivered there as a queued
    // call, after the thread's function has returned; reading_ and worker_directory_ can then be
    // taken without a lock.
    connect(worker_, &QThread::finished, this, &DepartmentReportDialog::on_reading_done);
    worker_->start();
}

// The thread is still running after this; on_reading_done follows when it ends, and the reader's
// outcome, not this flag, decides what is shown.
void DepartmentReportDialog::cancel_reading()
{
    cancel_requested_ = true;
    cancel_->setEnabled(false);
}

void DepartmentReportDialog::on_progress(int per_mille)
{
    // A call that arrives once worker_ is cleared is dropped, so that it does not move the bar of
    // a finished reading.
    if (!worker_)
        return;
    progress_->setRange(0, 1000);
    progress_->setValue(per_mille);
}

void DepartmentReportDialog::on_reading_done()
{
    // deleteLater leaves the deletion to the event loop; clearing worker_ lets start_reading run
    // again.
    worker_->deleteLater();
    worker_ = nullptr;
    set_reading(false);
    // A reading that ended before reporting progress would otherwise leave the bar in its busy
    // state.
    progress_->setRange(0, 1000);
    switch (reading_.outcome) {
    case JournalReadOutcome::Done:
        contents_ = std::move(reading_.contents);
        // Contents and directory change together, since the journal was read with this directory
        // and recount looks the codes up in it.
        directory_ = std::move(worker_directory_);
        loaded_ = true;
        progress_->setValue(1000);
        status_->setText(QStringLiteral("Записей в журнале: %1; не вошли в подсчёт: %2.")
                             .arg(contents_.entries)
                             .arg(contents_.unreadable_count));
        recount();
        break;
    case JournalReadOutcome::Cancelled:
        // A reading stopped leaves what an earlier one counted.
        status_->setText(loaded_ ? QStringLiteral("Чтение журнала остановлено. В таблицах — прежнее чтение.")
                                 : QStringLiteral("Чтение журнала остановлено. Таблицы не заполнены."));
        progress_->setValue(0);
        break;
    case JournalReadOutcome::Failed:
        // Said in the window, not in a box of its own: a workstation that has registered nobody yet has no journal.
        status_->setText(reading_.error);
        progress_->setValue(0);
        break;
    }
    reading_ = {};
    // set_reading above ran with the old loaded_, so after the first successful reading the
    // buttons are enabled here.
    save_->setEnabled(loaded_);
    print_->setEnabled(loaded_);
    emit reading_finished();
}

// Save and Print need one successful reading at some time, and stay off during a later one. The
// date fields are left enabled throughout.
void DepartmentReportDialog::set_reading(bool reading)
{
    cancel_->setEnabled(reading);
    reread_->setEnabled(!reading);
    save_->setEnabled(!reading && loaded_);
    print_->setEnabled(!reading && loaded_);
}

// Before the first successful reading directory_ is null and contents_ is empty, and the tables
// are built all the same. The last argument of fill is the column of long texts: 1 for titles, 2
// for journal lines, -1 for none.
void DepartmentReportDialog::recount()
{
    report_ = department_report(contents_, directory_.get(), from_->date(), to_->date());
    fill(by_month_, report_.by_month, -1);
    rule_->setText(report_.by_month.notes.join(QLatin1Char('\n')));
    chart_->set_months(report_.months);
    fill(by_class_, report_.by_class, 1);
    fill(top_codes_, report_.top_codes, 1);
    fill(unreadable_, report_.unreadable, 2);
    for (auto [table, name] : {std::pair{&report_.by_class, "ClassNotes"}, std::pair{&report_.top_codes, "TopNotes"},
                               std::pair{&report_.unreadable, "UnreadableNotes"}}) {
        if (auto* notes = findChild<QLabel*>(QString::fromLatin1(name)))
            notes->setText(table->notes.join(QLatin1Char('\n')));
    }
}

// The whole month, quarter or year that holds the start of the period.
void DepartmentReportDialog::set_preset(int months)
{
    const QDate start = from_->date();
    QDate first(start.year(), start.month(), 1);
    if (months == 3)
        first = quarter_start(start);
    else if (months == 12)
        first = QDate(start.year(), 1, 1);
    // first is the first day of a month, so addMonths has no short month to clip. A quarter chosen
    // from 17.08 has first at 01.07; three months on is 01.10, and a day back is 30.09.
    const QDate last = first.addMonths(months).addDays(-1);
    // Two changes, one recount: the tables follow once both dates are set.
    {
        const QSignalBlocker block_from(from_);
        const QSignalBlocker block_to(to_);
        from_->setDate(first);
        to_->setDate(last);
    }
    recount();
}

void DepartmentReportDialog::on_save()
{
    QFileDialog dialog(this, QStringLiteral("Сохранить отчёт"));
    dialog.setObjectName(QStringLiteral("SaveReport"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kWorkbookFilter, kCsvFilter});
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(printed_report_title(report_) + QStringLiteral(".xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().constFirst();
    // The extension in the name decides before the filter: report.xlsx stays a workbook even with
    // the CSV filter chosen, and a name with neither extension follows the filter.
    const bool csv = path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)
        || (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive) && dialog.selectedNameFilter() == kCsvFilter);
    if (!path.endsWith(csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    QString error;
    const std::vector<ReportTable> tables = report_.tables();
    if (!(csv ? write_report_csv(path, tables, &error) : write_report_xlsx(path, tables, &error)))
        show_message(this, error, kCaption);
}

// The same pages as every way out of the documents, through the system's print dialog.
void DepartmentReportDialog::on_print()
{
    PagedWordOutput out(PagedOutputHooks{load_picture_file, {}});
    // Writes the report as last counted into out, so pages() is asked only afterwards; when it
    // gives null, nothing goes to the printer.
    print_department_report(out, context_.store, report_);
    if (const std::shared_ptr<PagedDocument> pages = out.pages())
        print_pages(this, *pages, printed_report_title(report_));
}

} // namespace kovir
