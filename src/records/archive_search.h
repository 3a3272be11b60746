#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kovir {

struct AppContext;

// sorch: finds protocols by the beginning of the patient's name and shows them, or the journal.
class ArchiveSearch : public QDialog {
    Q_OBJECT
public:
    ArchiveSearch(AppContext& context, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void on_search();
    void on_journal();
    void on_help();
    void on_list_double_click();
    void show_file(const QString& path);
    void show_unreadable(const QString& path);
    QString list_text() const;

    AppContext& context_;
    QLineEdit* text1_ = nullptr;
    QListWidget* list1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
};

} // namespace kovir
