#pragma once

#include "app/app_context.h"
#include "app/commands.h"
#include "app/document.h"

#include <QMainWindow>

#include <functional>
#include <map>

class QFrame;
class QListWidget;
class QPlainTextEdit;

namespace kovir {

class PressLabel;

// What the close guard did with a close of the main window.
enum class CloseGuard {
    Pass,      // not its business: the window closes as usual
    TakenOver, // it asked and answered: the window closes without saving its geometry
    KeepOpen,  // a registration failed: the window stays open so the document is not lost
};
class SettingsStore;
struct CurrentCase;

// frmMain: the document, the menus and toolbar built from the command table, the status bar
// and the three quick panels. Commands of other dialogs are plugged in as handlers.
class MainWindow : public QMainWindow, public Document {
    Q_OBJECT
public:
    MainWindow(SettingsStore& store, CurrentCase& current, const QString& program_dir, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppContext& context() { return context_; }

    // Document
    QString get_document_text() const override;
    void set_document_text(const QString& text) override;
    void append_to_document(const QString& text) override;

    // Panels
    void open_phrase_panel();
    void close_phrase_panel();
    bool phrase_panel_open() const { return phrase_panel_open_; }
    qint16& complaint_clicks() { return complaint_clicks_; }

    QPlainTextEdit* text1() const { return text1_; }
    QFrame* frame1() const { return frame1_; }
    QFrame* frame2() const { return frame2_; }
    QFrame* frame3() const { return frame3_; }
    QListWidget* list1() const { return list1_; }
    QListWidget* list2() const { return list2_; }
    QListWidget* list3() const { return list3_; }
    QListWidget* list20() const { return list20_; }
    PressLabel* plus_label(int n) const; // Label1 .. Label6

    // Commands
    void set_command_handler(CommandId id, std::function<void()> handler);
    void run_command(CommandId id);
    void dispatch_toolbar_key(const QString& key);

    // Runs first when the window is closed.
    void set_close_guard(std::function<CloseGuard()> guard) { close_guard_ = std::move(guard); }
    // The registration guard of the patient command; returns true when it has taken over.
    void set_patient_guard(std::function<bool()> guard) { patient_guard_ = std::move(guard); }
    bool patient_guard_takes_over() { return patient_guard_ && patient_guard_(); }
    // Ends the program at once, with no question and no geometry saved.
    void set_end_program(std::function<void()> end) { end_program_ = std::move(end); }
    void end_program();

    void show_help_file();
    QString help_file() const { return help_file_; }
    void set_help_file(const QString& path) { help_file_ = path; }

    // Pixels of this window's screen for a length in twips, and back.
    int to_px_x(float twips) const;
    int to_px_y(float twips) const;
    float to_twips_x(int px) const;
    float to_twips_y(int px) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_document_and_panels();
    void build_menus_and_toolbar();
    void build_status_bar();
    void restore_geometry();
    void apply_layout();
    void create_folders();
    void load_stored_complaints();
    void save_geometry();
    QRect to_client(const QRectF& twips) const;

    AppContext context_;
    QPlainTextEdit* text1_ = nullptr;
    QFrame* frame1_ = nullptr;
    QFrame* frame2_ = nullptr;
    QFrame* frame3_ = nullptr;
    QListWidget* list1_ = nullptr;
    QListWidget* list2_ = nullptr;
    QListWidget* list3_ = nullptr;
    QListWidget* list20_ = nullptr;
    PressLabel* labels_[6] = {};

    bool phrase_panel_open_ = false;
    qint16 complaint_clicks_ = 0;
    QRect stored_outer_;        // the geometry read at start, in pixels
    bool geometry_applied_ = false;
    QString help_file_;

    std::map<CommandId, std::function<void()>> handlers_;
    std::function<CloseGuard()> close_guard_;
    std::function<bool()> patient_guard_;
    std::function<void()> end_program_;
};

} // namespace kovir
