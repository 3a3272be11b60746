#pragma once

#include "reports/department_report.h"
#include "reports/journal_reading.h"
#include "widgets/modal_dialog.h"

#include <QDate>

#include <atomic>
#include <functional>
#include <memory>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

namespace kovir {

class AdmissionsChart;
struct AppContext;

namespace icd10 {
class Directory;
}

// otchet: the department's report from its journal for a period, as tables and a chart, saved as
// a workbook or CSV and printed under the letterhead the way the documents print. The journal is read once, on a worker
// thread, when the dialog opens; a change of the period only recounts.
class DepartmentReportDialog : public ModalDialog {
    Q_OBJECT
public:
    // Gives the ICD-10 directory; called on the worker thread, so it may wait for the directory to be built.
    using DirectorySource = std::function<std::shared_ptr<const icd10::Directory>()>;

    DepartmentReportDialog(AppContext& context, DirectorySource directory, QWidget* parent = nullptr,
                           const QDate& today = QDate::currentDate());
    ~DepartmentReportDialog() override;

    bool is_reading() const { return worker_ != nullptr; }
    const DepartmentReport& report() const { return report_; }

signals:
    // The reading ended: done, cancelled or failed.
    void reading_finished();

protected:
    void on_closed() override;

private:
    void start_reading();
    void cancel_reading();
    void on_progress(int per_mille);
    void on_reading_done();
    void set_reading(bool reading);
    void recount();
    void set_preset(int months);
    void on_save();
    void on_print();

    AppContext& context_;
    DirectorySource directory_source_;
    const QDate today_;

    QDateEdit* from_ = nullptr; // DateFrom
    QDateEdit* to_ = nullptr; // DateTo
    QTableWidget* by_month_ = nullptr; // MonthTable
    QLabel* rule_ = nullptr; // BedDayRule: the counting the month table used
    AdmissionsChart* chart_ = nullptr; // Chart
    QTableWidget* by_class_ = nullptr; // ClassTable
    QTableWidget* top_codes_ = nullptr; // TopCodes
    QTableWidget* unreadable_ = nullptr; // Unreadable
    QLabel* status_ = nullptr; // Status
    QProgressBar* progress_ = nullptr; // Progress
    QPushButton* cancel_ = nullptr; // Cancel
    QPushButton* reread_ = nullptr; // Reread
    QPushButton* save_ = nullptr; // Save
    QPushButton* print_ = nullptr; // Print

    // Written by the worker, read here once it has finished.
    QThread* worker_ = nullptr;
    std::atomic<bool> cancel_requested_ = false;
    JournalReading reading_;
    std::shared_ptr<const icd10::Directory> worker_directory_;

    bool loaded_ = false;
    JournalContents contents_;
    std::shared_ptr<const icd10::Directory> directory_;
    DepartmentReport report_;
};

} // namespace kovir
