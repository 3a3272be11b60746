#pragma once

#include <QDialog>
#include <QStringList>
#include <QStringView>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kovir {

struct AppContext;

// The pattern typed + "*.txt": a prefix of the name in any letter case (Cyrillic too), with the
// user's "*" and "?" as wildcards. A typed path separator matches nothing, so the search never
// leaves its folder.
class ProtocolPattern {
public:
    explicit ProtocolPattern(const QString& typed);
    bool matches(QStringView file_name) const;

private:
    QString folded_; // the whole pattern, case-folded
    bool never_ = false;
};

// Names of the files in folder that match, sorted by name; one scan of the folder.
QStringList find_protocols(const QString& folder, const QString& typed);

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
