#pragma once

#include "textsearch/text_search.h"
#include "widgets/modal_dialog.h"

#include <QElapsedTimer>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kovir {

struct AppContext;
class ProtocolIndexKeeper;

// sorch: finds protocols by the beginning of the patient's name and shows them, or the journal;
// with words in "Текст" or a date range, finds them by what they say, through the text index.
class ArchiveSearch : public ModalDialog {
    Q_OBJECT
public:
    ArchiveSearch(AppContext& context, ProtocolIndexKeeper& index, QWidget* parent = nullptr);

private:
    void on_search();
    void on_name_search();
    void on_text_search();
    void on_found(quint64 ticket, const TextSearchResult& result);
    void on_progress(qint64 done, qint64 total);
    void on_pass_finished(bool in_step);
    void on_journal();
    void on_help();
    void on_list_double_click();
    // Sends the search to the index; a refresh keeps the shown results until the answer comes and
    // looks at what is indexed without starting a pass.
    void ask(const TextSearchRequest& request, bool refresh = false);
    void show_found(const TextSearchResult& result);
    void show_file(const QString& path);
    void show_unreadable(const QString& path);
    QString list_text() const;

    AppContext& context_;
    ProtocolIndexKeeper& index_;
    QLineEdit* name_prefix_ = nullptr; // Text1
    QLineEdit* text_words_ = nullptr; // TextWords
    QLineEdit* date_from_ = nullptr; // DateFrom
    QLineEdit* date_to_ = nullptr; // DateTo
    QListWidget* found_ = nullptr; // list1
    QLabel* found_count_ = nullptr; // FoundCount
    QProgressBar* progress_ = nullptr; // IndexProgress
    QPushButton* cancel_ = nullptr; // IndexCancel

    quint64 awaited_ = 0; // the ticket of the text search whose answer is awaited
    TextSearchRequest last_request_;
    bool last_incomplete_ = false; // asked again once the index is whole
    int asked_again_ = 0;
    QElapsedTimer answered_; // since the last answer: a build refreshes the results now and then
};

} // namespace kovir
