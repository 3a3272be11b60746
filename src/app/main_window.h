#pragma once

#include "app/app_context.h"
#include "app/command_registry.h"
#include "app/document.h"
#include "app/examination_routes.h"
#include "app/quick_panels.h"
#include "app/shell.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QFrame;
class QListWidget;
class QPlainTextEdit;
class QTextDocument;

namespace kovir {

class PressLabel;
class SettingsStore;
struct CurrentCase;

// frmMain: the document, the menus and toolbar built from the command table, the status bar
// and the three quick panels. Commands are bound in its registry by the composition root.
class MainWindow : public QMainWindow, public Document, public Shell, public QuickPanels {
    Q_OBJECT
public:
    // make_doc_folder: whether start-up may make "Док" and "Прот" in the data folder when "Док" is missing.
    MainWindow(SettingsStore& store, CurrentCase& current, const QString& data_folder, bool make_doc_folder = true,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shell
    AppContext& context() override { return context_; }
    QWidget* dialog_parent() override { return this; }
    qint16& complaint_clicks() override { return complaint_clicks_; }
    QStringList complaint_entries() const override;
    ExaminationRoutes& examination_routes() override { return examination_routes_; }
    icd10::Catalog& icd10_catalog() override { return *icd10_catalog_; }
    void close_quick_panels() override;
    void set_close_guard(std::function<CloseGuard()> guard) override { close_guard_ = std::move(guard); }
    void end_program() override;

    // Document
    QString get_document_text() const override;
    void set_document_text(const QString& text) override;
    void append_to_document(const QString& text) override;

    // Quick panels
    void open_phrase_panel() override;
    void close_phrase_panel() override;
    bool phrase_panel_open() const override { return phrase_panel_open_; }
    void when_panels_built(std::function<void()> connect) override;
    QFrame* examinations_panel() const override { return built_panels().examinations_panel_; }
    QFrame* phrase_panel() const override { return built_panels().phrase_panel_; }
    QFrame* starter_panel() const override { return built_panels().starter_panel_; }
    QListWidget* complaint_list() const override { return built_panels().complaint_list_; }
    QListWidget* shared_list() const override { return built_panels().shared_list_; }
    QListWidget* starter_list() const override { return built_panels().starter_list_; }
    QListWidget* examination_list() const override { return built_panels().examination_list_; }
    PressLabel* plus_label(int n) const override;
    // Builds the quick panels now, once; the composition root calls it just after the first paint.
    void build_quick_panels();
    bool quick_panels_built() const { return panels_built_; }

    QPlainTextEdit* document_edit() const { return document_edit_; }

    // The run's ICD-10 directory, which the patient dialog offers; set before any command runs.
    void set_icd10_catalog(icd10::Catalog& catalog) { icd10_catalog_ = &catalog; }

    // Commands: bound by the composition root, then the unbound ones are disabled.
    CommandRegistry& commands() { return commands_; }
    void disable_unbound_commands();
    void run_command(CommandId id);
    void dispatch_toolbar_key(const QString& key);

    // What "end the program" does; a test records the call instead.
    void set_end_program(std::function<void()> end) { end_program_ = std::move(end); }
    // How an append becomes one step of the document (text in the widget's line ends); empty: as written.
    using AppendStep = std::function<void(QTextDocument*, const QString&)>;
    void set_append_step(AppendStep step) { append_step_ = std::move(step); }
    QAction* menu_item(CommandId id) const;
    // Whether the program was ended by "Выход" (not by closing the window or by the registration question).
    bool left_by_exit() const { return left_by_exit_; }

    void show_help_file();
    QString help_file() const { return help_file_; }
    void set_help_file(const QString& path) { help_file_ = path; }
    // F1 shows the help page through the help module's viewer, which the composition root hands in.
    using HelpPageViewer = std::function<void(QWidget* parent, const QString& page)>;
    void set_help_page_viewer(HelpPageViewer viewer) { help_page_viewer_ = std::move(viewer); }

    // Pixels of this window's screen for a length in twips, and back.
    int to_px_x(float twips) const;
    int to_px_y(float twips) const;
    float to_twips_x(int px) const;
    float to_twips_y(int px) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_document();
    // This window with its quick panels built (they are part of what it shows, so a const caller
    // may ask for them).
    const MainWindow& built_panels() const;
    void build_menus_and_toolbar();
    void build_status_bar();
    void restore_geometry();
    void apply_layout();
    void create_folders();
    void load_stored_complaints();
    void save_geometry();
    QRect to_client(const QRectF& twips) const;
    QRect to_px(const QRectF& twips) const;

    AppContext context_;
    QPlainTextEdit* document_edit_ = nullptr; // Text1
    QFrame* examinations_panel_ = nullptr; // Frame1
    QFrame* phrase_panel_ = nullptr; // Frame2
    QFrame* starter_panel_ = nullptr; // Frame3
    QListWidget* complaint_list_ = nullptr; // List1
    QListWidget* shared_list_ = nullptr; // List2
    QListWidget* starter_list_ = nullptr; // List3
    QListWidget* examination_list_ = nullptr; // List20
    PressLabel* plus_labels_[6] = {}; // Label1 .. Label6
    // Each command's menu item and toolbar button (null for none), by CommandId.
    std::array<QAction*, kCommandCount> menu_items_ = {};
    std::array<QAction*, kCommandCount> toolbar_buttons_ = {};

    bool panels_built_ = false;
    std::vector<std::function<void()>> panel_connections_; // waiting for the panels
    bool phrase_panel_open_ = false;
    qint16 complaint_clicks_ = 0;
    QRect stored_outer_; // the geometry read at start, in pixels
    bool start_maximized_ = false;
    QMargins frame_margins_; // the window's frame around its client area, as first shown
    bool geometry_applied_ = false;
    bool left_by_exit_ = false;
    QString help_file_;
    HelpPageViewer help_page_viewer_;

    std::vector<QPointer<QWidget>> shown_windows_; // other top-level windows, in the order they were shown
    CommandRegistry commands_;
    ExaminationRoutes examination_routes_;
    icd10::Catalog* icd10_catalog_ = nullptr; // the run's, handed in by the composition root
    std::function<CloseGuard()> close_guard_;
    std::function<void()> end_program_;
    AppendStep append_step_;
};

} // namespace kovir
