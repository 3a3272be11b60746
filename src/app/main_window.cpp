/*
 * Builds the main window: one text box, menus and a toolbar made from the command table, and three
 * quick panels created on first need. Menu picks and toolbar clicks both end in the command
 * registry. Document text enters and leaves with CRLF but is held in the box with LF; lengths are
 * stored and laid out in twips and turned into pixels when applied. The stored geometry is read in
 * the constructor, corrected for the window frame at the first show and written back on closing.
 * The panel pointers stay null until build_quick_panels has run.
 */
#include "app/main_window.h"

#include "app/current_case.h"
#include "app/document_steps.h"
#include "app/glyph_tile.h"
#include "app/main_layout.h"
#include "app/phrase_vocabulary.h"
#include "app/product.h"
#include "app/status_bar.h"
#include "app/toolbar_icons.h"
#include "store/file_access.h"
#include "store/numbered_list.h"
#include "store/settings_store.h"
#include "store/store_layout.h"
#include "widgets/messages.h"
#include "widgets/plain_text_box.h"
#include "widgets/press_label.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextCursor>
#include <QToolBar>

#include <cmath>
#include <utility>

namespace kovir {

namespace {

// Only the pair is replaced, so a lone CR or LF passes through as it is.
QString to_widget_text(const QString& crlf)
{
    QString t = crlf;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

// An empty or non-numeric value clears ok and gives the fallback. The limit itself is still
// accepted: 1.0e6 twips at 96 dpi is about 66667 pixels, far inside an int.
float stored_number(const SettingsStore& store, const QString& key, float fallback)
{
    bool ok = false;
    const float v = store.get_setting(layout::kSettings, key).trimmed().toFloat(&ok);
    // A hand-edited value far off any screen ("1e30", "nan") would overflow the pixel conversion.
    return ok && std::isfinite(v) && std::fabs(v) <= 1.0e6f ? v : fallback;
}

} // namespace

// The text box must exist before apply_layout, which places it without a null check. The panels
// are still unbuilt at that point, so the first layout pass places the document alone.
MainWindow::MainWindow(SettingsStore& store, CurrentCase& current, const QString& data_folder, bool make_doc_folder,
                       QWidget* parent)
    : QMainWindow(parent), context_{store, current, *this, data_folder}
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(product_caption());
    setWindowIcon(make_window_icon());

    build_document();
    build_menus_and_toolbar();
    build_status_bar();

    commands_.bind(CommandId::Clear, [this] { set_document_text(QString()); });
    // The flag is set before the ending starts, so whatever end_program_ runs can already ask
    // left_by_exit().
    commands_.bind(CommandId::Exit, [this] {
        left_by_exit_ = true;
        end_program();
    });
    // Default ending, which leaves the event loop with code 0; set_end_program replaces it.
    end_program_ = [] { QCoreApplication::exit(0); };

    // Closing closes the other windows, the most recently opened first: their order is noted here.
    qApp->installEventFilter(this);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &MainWindow::show_help_file);

    // Start-up, in its order; the layout puts Label2 .. Label6 in one place.
    restore_geometry();
    // Qt holds back the resize event of a hidden window until it is shown, so the first placement
    // is asked for directly.
    apply_layout();
    if (make_doc_folder)
        create_folders();
    help_file_ = QDir(data_folder).filePath(QStringLiteral("Help.html"));
}

MainWindow::~MainWindow() = default;

// The central widget gets no Qt layout: apply_layout sets the box's rectangle by hand after every
// resize.
void MainWindow::build_document()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    setCentralWidget(central);

    document_edit_ = new PlainTextBox(central);
    document_edit_->setObjectName(QStringLiteral("Text1"));
    QFont doc_font(QStringLiteral("Times New Roman"), 12);
    document_edit_->setFont(doc_font);
}

// Lets the const getters build on demand, so the first getter called may bear the whole cost. The
// const_cast holds only while the window object itself is not declared const.
const MainWindow& MainWindow::built_panels() const
{
    if (!panels_built_)
        const_cast<MainWindow*>(this)->build_quick_panels();
    return *this;
}

// Runs the callback at once when the panels exist, otherwise queues it; queued callbacks run once,
// in the order they came. This lets a caller wire up panel widgets without forcing them to be
// built.
void MainWindow::when_panels_built(std::function<void()> connect)
{
    if (panels_built_)
        connect();
    else
        panel_connections_.push_back(std::move(connect));
}

// Four lists and six labels, all hidden at start, cost more than a tenth of the start-up.
void MainWindow::build_quick_panels()
{
    if (panels_built_)
        return;
    // Set before the work, not after: the waiting callbacks below use getters such as
    // plus_label(), which would otherwise start the build again, and apply_layout skips the panels
    // while the flag is false.
    panels_built_ = true;
    QWidget* central = centralWidget();
    auto make_frame = [central](const char* name) {
        auto* f = new QFrame(central);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::NoFrame);
        f->hide();
        return f;
    };
    auto make_list = [](QFrame* frame, const char* name) {
        auto* l = new QListWidget(frame);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // n runs from 1 to 6 and is not checked; Label2 lands in plus_labels_[1].
    auto make_label = [this](QFrame* frame, int n) {
        auto* label = new PressLabel(QStringLiteral("+"), frame);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        QFont f = label->font();
        f.setBold(true);
        f.setPointSize(12);
        label->setFont(f);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setToolTip(QStringLiteral("Добавить"));
        plus_labels_[n - 1] = label;
        return label;
    };

    phrase_panel_ = make_frame("Frame2");
    complaint_list_ = make_list(phrase_panel_, "List1");
    shared_list_ = make_list(phrase_panel_, "List2");
    // Hidden one by one, because showing the frame would otherwise show every child that was not
    // hidden itself. Label1 and the lists of the other two frames are left to appear with their
    // frame.
    complaint_list_->hide();
    shared_list_->hide();
    for (int n = 2; n <= 6; ++n) {
        make_label(phrase_panel_, n)->hide();
    }

    examinations_panel_ = make_frame("Frame1");
    examination_list_ = make_list(examinations_panel_, "List20");
    make_label(examinations_panel_, 1);

    starter_panel_ = make_frame("Frame3");
    starter_list_ = make_list(starter_panel_, "List3");

    // Built-in complaints come first and the stored ones are appended after them; addItems does
    // not drop duplicates.
    complaint_list_->addItems(builtin_complaints());
    starter_list_->addItems(section_starters());
    examination_list_->addItems(builtin_examinations());
    load_stored_complaints();
    // Earlier layout passes skipped the panels, so they have no places until this call.
    apply_layout();
    // Comes last, so callbacks find the lists filled and placed. The queue is moved out first,
    // leaving the member empty; a callback that registers another one has it run at once, because
    // the flag is already true.
    for (const std::function<void()>& connect : std::exchange(panel_connections_, {}))
        connect();
}

// Menus are made first because each command row looks its menu up by name, and at() throws for a
// name that menu_table() lacks. A command's id is its index into both action arrays, so it must
// stay below kCommandCount.
void MainWindow::build_menus_and_toolbar()
{
    std::map<QString, QMenu*> menus;
    for (const MenuRow& m : menu_table()) {
        QMenu* menu = menuBar()->addMenu(m.caption);
        menu->setObjectName(m.name);
        menus[m.name] = menu;
    }

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
    addToolBar(Qt::TopToolBarArea, toolbar);
    QAction* separator = toolbar->addSeparator();
    separator->setObjectName(QLatin1String(kSeparatorKey));

    Q_ASSERT(commands_in_order());
    for (const CommandRow& row : command_table()) {
        QAction* item = menus.at(row.menu)->addAction(row.caption);
        item->setObjectName(row.menu_item);
        menu_items_[std::size_t(row.id)] = item;
        item->setCheckable(row.checkable);
        if (!row.shortcut.isEmpty())
            item->setShortcut(QKeySequence(row.shortcut));
        // Copied so that the lambda holds its own value instead of a reference to the loop's row.
        // The checked state that triggered carries is not passed on to the command.
        const CommandId id = row.id;
        connect(item, &QAction::triggered, this, [this, id] { run_command(id); });
        // No toolbar key means a menu item alone; the button slot stays null, which
        // disable_unbound_commands tests for.
        if (row.toolbar_key.isEmpty())
            continue;
        QAction* button = toolbar->addAction(make_toolbar_icon(row), row.tool_tip);
        button->setObjectName(row.toolbar_key);
        toolbar_buttons_[std::size_t(row.id)] = button;
        button->setToolTip(row.tool_tip);
        if (QWidget* w = toolbar->widgetForAction(button))
            w->setObjectName(row.toolbar_key);
        const QString key = row.toolbar_key;
        connect(button, &QAction::triggered, this, [this, key] { dispatch_toolbar_key(key); });
    }
}

void MainWindow::build_status_bar()
{
    setStatusBar(new StatusBar(this));
}

// The range is tested first, so a wrong n gives null without building the panels.
PressLabel* MainWindow::plus_label(int n) const
{
    return (n >= 1 && n <= 6) ? built_panels().plus_labels_[n - 1] : nullptr;
}

// Each LF becomes CRLF, so "a\nb" comes back as four characters; offsets in this text do not match
// cursor positions in the box.
QString MainWindow::get_document_text() const
{
    QString t = document_edit_->toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void MainWindow::set_document_text(const QString& text)
{
    replace_as_one_step(document_edit_->document(), to_widget_text(text));
}

// Empty text returns early, so it leaves no step in the document. A replacement append_step_
// receives text already converted to LF.
void MainWindow::append_to_document(const QString& text)
{
    if (text.isEmpty())
        return;
    if (append_step_)
        append_step_(document_edit_->document(), to_widget_text(text));
    else
        append_as_one_step(document_edit_->document(), to_widget_text(text));
}

QAction* MainWindow::menu_item(CommandId id) const
{
    return menu_items_[std::size_t(id)];
}

void MainWindow::open_phrase_panel()
{
    build_quick_panels();
    phrase_panel_->show();
    // Must be set before apply_layout, which passes it to the layout computation.
    phrase_panel_open_ = true;
    apply_layout();
}

void MainWindow::close_phrase_panel()
{
    build_quick_panels();
    phrase_panel_->hide();
    phrase_panel_open_ = false;
    apply_layout();
}

// Menu items and toolbar buttons land here alike.
void MainWindow::run_command(CommandId id)
{
    commands_.run(id);
}

// Sets both states from the current bindings, so it belongs after the last bind; calling it again
// after a later bind enables that command.
void MainWindow::disable_unbound_commands()
{
    for (const CommandRow& row : command_table()) {
        const bool bound = commands_.is_bound(row.id);
        if (QAction* item = menu_items_[std::size_t(row.id)])
            item->setEnabled(bound);
        if (QAction* button = toolbar_buttons_[std::size_t(row.id)])
            button->setEnabled(bound);
    }
}

// Goes through the getter, so a call before the panels exist builds them. The order is that of the
// list on screen.
QStringList MainWindow::complaint_entries() const
{
    const QListWidget* list = complaint_list();
    QStringList entries;
    entries.reserve(list->count());
    for (int n = 0; n < list->count(); ++n)
        entries << list->item(n)->text();
    return entries;
}

void MainWindow::close_quick_panels()
{
    if (!panels_built_)
        return; // nothing shown yet
    // Only the phrase panel's state is an input to the layout, so it is closed through its own
    // method; the other two can simply be hidden.
    if (phrase_panel_open_)
        close_phrase_panel();
    examinations_panel_->hide();
    starter_panel_->hide();
}

// The empty check keeps an empty key from matching a command that has no button. An unknown key
// does nothing.
void MainWindow::dispatch_toolbar_key(const QString& key)
{
    for (const CommandRow& row : command_table()) {
        if (!row.toolbar_key.isEmpty() && row.toolbar_key == key) {
            run_command(row.id);
            return;
        }
    }
}

void MainWindow::end_program()
{
    if (end_program_)
        end_program_();
}

void MainWindow::show_help_file()
{
    if (help_page_viewer_)
        help_page_viewer_(this, help_file_);
}

// An inch is 1440 twips, so at 96 dpi 15 twips make one pixel and 1500 twips make 100.
int MainWindow::to_px_x(float twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0f);
}

int MainWindow::to_px_y(float twips) const
{
    return qRound(twips * logicalDpiY() / 1440.0f);
}

float MainWindow::to_twips_x(int px) const
{
    return px * 1440.0f / logicalDpiX();
}

float MainWindow::to_twips_y(int px) const
{
    return px * 1440.0f / logicalDpiY();
}

// Width and height are raised to at least one pixel, so a stored zero or negative size still gives
// a valid rectangle. move() counts the frame but resize() does not, so the position is final here
// while the size waits for showEvent.
void MainWindow::restore_geometry()
{
    const SettingsStore& store = context_.store;
    const float left = stored_number(store, layout::kMainLeft, layout::kMainLeftDefault);
    const float top = stored_number(store, layout::kMainTop, layout::kMainTopDefault);
    const float width = stored_number(store, layout::kMainWidth, layout::kMainWidthDefault);
    const float height = stored_number(store, layout::kMainHeight, layout::kMainHeightDefault);
    stored_outer_ = QRect(to_px_x(left), to_px_y(top), qMax(1, to_px_x(width)), qMax(1, to_px_y(height)));
    move(stored_outer_.topLeft());
    resize(stored_outer_.size());
    start_maximized_ = store.get_setting(layout::kSettings, layout::kMainMaximized) == QLatin1String("1");
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Later shows must not undo a size the user has chosen since.
    if (geometry_applied_)
        return;
    geometry_applied_ = true;
    // The stored size is the outer one; the frame is only known once the window is shown.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    frame_margins_ = QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                              frame.bottom() - client.bottom());
    // With a stored size of 800x600 and a frame adding 16x39, the client area becomes 784x561 and
    // the outer size is 800x600 again.
    const QSize frame_extra = frame.size() - client.size();
    if (!frame_extra.isNull())
        resize(stored_outer_.size() - frame_extra);
    // Maximised only now, so the normal geometry it returns to is the stored one, frame and all.
    if (start_maximized_)
        setWindowState(windowState() | Qt::WindowMaximized);
}

QRect MainWindow::to_client(const QRectF& twips) const
{
    // The positions are counted from the top of the area under the menu bar; the toolbar sits in it.
    const int toolbar_offset = centralWidget()->geometry().top() - (menuBar()->isVisible() ? menuBar()->height() : 0);
    // With a 22 pixel menu bar and the central widget at 60, the offset is 38: a y of 750 twips at
    // 96 dpi is 50 pixels and lands at 12. A y of 300 twips gives 20 - 38 = -18, which is cut to 0
    // and makes the rectangle 18 pixels lower in height.
    QRect client(to_px_x(twips.x()), to_px_y(twips.y()) - qMax(0, toolbar_offset), to_px_x(twips.width()),
                 qMax(0, to_px_y(twips.height())));
    // Our toolbar is taller than the one the layout was made for: in a low window the top would slip
    // under it, hiding the document's first line. The top stops at the toolbar; the bottom stays.
    if (client.top() < 0)
        client.setTop(0);
    return client;
}

// For children of the panels, whose positions count from their own frame, so no toolbar offset
// applies.
QRect MainWindow::to_px(const QRectF& twips) const
{
    return QRect(to_px_x(twips.x()), to_px_y(twips.y()), qMax(0, to_px_x(twips.width())),
                 qMax(0, to_px_y(twips.height())));
}

void MainWindow::apply_layout()
{
    const QRect outer = frameGeometry();
    // Takes the outer size, frame included, and the client width as a separate last argument.
    const MainLayout l = compute_main_layout(to_twips_y(outer.height()), to_twips_x(outer.width()), phrase_panel_open_,
                                             to_twips_x(width()));
    document_edit_->setGeometry(to_client(l.text1));
    if (!panels_built_)
        return;
    phrase_panel_->setGeometry(to_client(l.frame2));
    examinations_panel_->setGeometry(to_client(l.frame1));
    starter_panel_->setGeometry(to_client(l.frame3));

    complaint_list_->setGeometry(to_px(l.list1));
    // Both lists deliberately get the same rectangle, as do the five labels below.
    shared_list_->setGeometry(to_px(l.list1));
    for (int n = 2; n <= 6; ++n)
        plus_labels_[n - 1]->setGeometry(to_px(l.label2));
    examination_list_->setGeometry(to_px(l.list20));
    plus_labels_[0]->setGeometry(to_px(l.label1));
    starter_list_->setGeometry(to_px(l.list3));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    apply_layout();
}

void MainWindow::create_folders()
{
    const QDir program(context_.data_folder);
    // A data folder that is missing (a share not mounted) was reported at start; never make one here.
    if (!QFileInfo(context_.data_folder).isDir())
        return;
    // Only "Док" is tested: when it exists nothing is created, even without "Прот".
    if (QFileInfo::exists(program.filePath(QStringLiteral("Док"))))
        return;
    // A failure is reported and start-up goes on.
    if (!make_folders(program.filePath(QStringLiteral("Док/Прот")), Readers::OwnerAndGroup))
        show_message(this,
                     QStringLiteral("Не удалось создать папку %1. Журнал и протоколы не смогут быть сохранены.")
                         .arg(QDir::toNativeSeparators(context_.protocol_dir())),
                     product_caption());
}

// Appends without clearing, so a second call would list the stored complaints twice.
void MainWindow::load_stored_complaints()
{
    complaint_list_->addItems(
        NumberedList(context_.store, layout::kComplaints.section, layout::kComplaints.variant).read_main());
}

void MainWindow::save_geometry()
{
    // A maximised window keeps the place it returns to, so the next start fits the screen again.
    const bool maximized = isMaximized();
    // normalGeometry() leaves the frame out, so the margins measured at the first show are added:
    // 784x561 with 8 left, 31 top, 8 right and 8 bottom becomes 800x600, the outer size that
    // restore_geometry expects.
    const QRect g = maximized ? normalGeometry().marginsAdded(frame_margins_) : frameGeometry();
    SettingsStore& store = context_.store;
    store.save_setting(layout::kSettings, layout::kMainMaximized, maximized ? QStringLiteral("1") : QStringLiteral("0"));
    store.save_setting(layout::kSettings, layout::kMainLeft, QString::number(to_twips_x(g.x())));
    store.save_setting(layout::kSettings, layout::kMainTop, QString::number(to_twips_y(g.y())));
    store.save_setting(layout::kSettings, layout::kMainWidth, QString::number(to_twips_x(g.width())));
    store.save_setting(layout::kSettings, layout::kMainHeight, QString::number(to_twips_y(g.height())));
    // A failed write is shown to the user but does not stop the closing.
    if (!store.sync())
        show_message(this, store_write_error_text(store), product_caption());
}

// Installed on the application, so it sees events of all kinds of objects, hence the widget test
// before the cast. It only takes notes and lets the event go on.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow()) {
            // A window shown again moves to the end: A, B, A leaves B, A, so A is closed first.
            // Entries of destroyed windows are dropped on the way.
            std::erase_if(shown_windows_, [w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
            shown_windows_.emplace_back(w);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Without a guard the result is Pass. KeepOpen and TakenOver both return before other windows are
// closed or the geometry is saved; they differ in whether this window closes.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // The registration guard may take over: it then ends the program its own way.
    const CloseGuard guard = close_guard_ ? close_guard_() : CloseGuard::Pass;
    if (guard == CloseGuard::KeepOpen) {
        event->ignore();
        return;
    }
    if (guard == CloseGuard::TakenOver) {
        event->accept();
        return;
    }
    // Qt lists its top-level widgets in no particular order, so the order they were shown is kept.
    const std::vector<QPointer<QWidget>> windows = shown_windows_;
    // Walks a copy, because a window shown during the closing would make eventFilter change
    // shown_windows_ and invalidate the iterators. The QPointer turns null if an earlier close
    // destroyed the window.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (QWidget* w = it->data(); w && w->isVisible())
            w->close();
    }
    // Catches visible windows the list does not hold, such as one shown before the filter was
    // installed.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible())
            w->close();
    }
    // When minimised, the values stored earlier are kept.
    if (!isMinimized())
        save_geometry();
    event->accept();
}

} // namespace kovir
