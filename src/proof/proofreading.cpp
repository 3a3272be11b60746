/*
 * Connects the proofreader with the text edits on screen. The dictionary is read by SpellLoading
 * and handed over in adopt_loaded; attached edits get a highlighter and a context menu whose
 * actions replace text or widen the accepted words. A change of those words leads to recheck_all,
 * which marks the attached edits for checking, and recheck_some then works through their blocks in
 * short turns of the event loop. The proofreader's generation ties this together: look_for_changes
 * compares it with the one last checked.
 */
#include "proof/proofreading.h"

#include "app/current_case.h"
#include "app/document_steps.h"
#include "app/product.h"
#include "proof/proof_highlighter.h"
#include "proof/spell_checker.h"
#include "proof/spell_loading.h"
#include "widgets/composition_box.h"
#include "widgets/messages.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace kovir {

namespace {

// A re-check of long documents runs in slices this long, so typing never waits for it.
constexpr qint64 kSliceMs = 8;

// The slip under the cursor: a word is hit also just after its last letter; spelling goes first.
const Slip* slip_at(const std::vector<Slip>& slips, qsizetype at)
{
    const Slip* found = nullptr;
    for (const Slip& slip : slips) {
        if (at < slip.span.start || at > slip.span.start + slip.span.length)
            continue;
        if (!found || (slip.kind == SlipKind::Spelling && found->kind != SlipKind::Spelling))
            found = &slip;
    }
    return found;
}

} // namespace

Proofreading::Proofreading(const QString& doc_dir, const CurrentCase& current, const QString& medical_words,
                           QWidget* message_parent, QObject* parent)
    : QObject(parent), proofreader_(doc_dir), current_(current), medical_words_(medical_words),
      message_parent_(message_parent)
{
    look_timer_.setInterval(kLookIntervalMs);
    connect(&look_timer_, &QTimer::timeout, this, &Proofreading::look_for_changes);
    look_timer_.start();
    // An interval of zero fires whenever the event loop has handled its waiting events, so typing
    // gets its turn between slices. The timer stays stopped until recheck_all starts it.
    recheck_timer_.setInterval(0);
    connect(&recheck_timer_, &QTimer::timeout, this, &Proofreading::recheck_some);
}

Proofreading::~Proofreading()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

void Proofreading::start_loading()
{
    // loading_ stays set after the speller is taken and after a failure, so the dictionary is read
    // at most once.
    if (loading_)
        return;
    loading_ = std::make_unique<SpellLoading>(medical_words_);
    // The thread is already running here, but its finished signal is queued to this thread's event
    // loop, so it cannot slip past before this connection is made.
    connect(loading_.get(), &SpellLoading::finished, this, &Proofreading::adopt_loaded);
}

void Proofreading::adopt_loaded()
{
    // Reached both from the finished signal and from wait_for_spelling. Whichever comes second
    // must stop here, because take() gives the speller away only once.
    if (!loading_ || proofreader_.spelling_ready() || !problem_.isEmpty())
        return;
    // Blocks until the thread has ended, which is how wait_for_spelling waits; it also makes
    // problem() safe to read afterwards.
    std::unique_ptr<SpellChecker> speller = loading_->take();
    if (!speller) {
        problem_ = loading_->problem();
        return;
    }
    proofreader_.set_patient_name(current_.patient_name);
    proofreader_.adopt_spelling(std::move(speller));
    recheck_all();
}

bool Proofreading::wait_for_spelling()
{
    start_loading();
    adopt_loaded();
    return proofreader_.spelling_ready();
}

void Proofreading::attach(QPlainTextEdit* edit)
{
    // A box shown again arrives here again through the Show event; a second highlighter on the
    // same document would double the work.
    for (const Attached& a : attached_) {
        if (a.edit == edit)
            return;
    }
    std::erase_if(attached_, [](const Attached& a) { return a.edit.isNull() || a.highlighter.isNull(); });
    attached_.push_back({edit, new ProofHighlighter(edit->document(), proofreader_)});
    // Qt delivers the mouse's context menu events of a scroll area to its viewport, not to the
    // edit itself.
    edit->viewport()->installEventFilter(this);
}

void Proofreading::attach_composition_boxes()
{
    qApp->installEventFilter(this);
}

bool Proofreading::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<CompositionBox*>(watched))
            attach(box);
        return false;
    }
    if (event->type() != QEvent::ContextMenu)
        return false;
    auto* edit = qobject_cast<QPlainTextEdit*>(watched->parent());
    if (!edit || edit->viewport() != watched)
        return false;
    // With the filter on the whole application, context menu events of other edits pass here too,
    // and they keep their own menus.
    const bool ours
        = std::any_of(attached_.cbegin(), attached_.cend(), [edit](const Attached& a) { return a.edit == edit; });
    if (!ours)
        return false;
    auto* e = static_cast<QContextMenuEvent*>(event);
    // A menu opened from the keyboard says nothing about the word meant by its position, so the
    // text cursor decides.
    const QTextCursor at
        = e->reason() == QContextMenuEvent::Keyboard ? edit->textCursor() : edit->cursorForPosition(e->pos());
    context_menu(edit, at)->exec(e->globalPos());
    return true;
}

std::unique_ptr<QMenu> Proofreading::context_menu(QPlainTextEdit* edit, const QTextCursor& at)
{
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    const QTextBlock block = at.block();
    const QString line = block.text();
    const std::vector<Slip> slips = proofreader_.slips_in_line(line);
    const Slip* slip = slip_at(slips, at.position() - block.position());
    if (!slip)
        return menu;

    // Everything added below is inserted before this first standard action, so the items stand
    // above the standard ones in the order they are added.
    QAction* standard = menu->actions().value(0);
    auto add = [&](const QString& text) {
        auto* action = new QAction(text, menu.get());
        menu->insertAction(standard, action);
        return action;
    };
    // Slip positions count from the start of the line, the replacement needs document positions: a
    // block at 120 with a slip at 4 of length 6 gives 124 to 130.
    const int from = block.position() + int(slip->span.start);
    const int to = from + int(slip->span.length);
    const QPointer<QPlainTextEdit> target(edit);
    auto replace_with = [target, from, to](const QString& text) {
        // The inner lambda runs after this method has returned, so it holds copies, and a QPointer
        // in case the edit is gone by then.
        return [target, from, to, text] {
            if (target)
                replace_pieces_as_one_step(target->document(), {{from, to, text}});
        };
    };

    if (slip->kind == SlipKind::Spelling) {
        const QString word = line.mid(slip->span.start, slip->span.length);
        const QStringList suggestions = proofreader_.suggestions(word);
        if (suggestions.isEmpty())
            add(QStringLiteral("Нет вариантов"))->setEnabled(false);
        for (const QString& suggestion : suggestions) {
            QAction* action = add(suggestion);
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            connect(action, &QAction::triggered, this, replace_with(suggestion));
        }
        menu->insertSeparator(standard);
        connect(add(QStringLiteral("Пропустить")), &QAction::triggered, this, [this, word] {
            proofreader_.skip_word(word);
            recheck_all();
            emit words_changed();
        });
        connect(add(QStringLiteral("Добавить в словарь отделения")), &QAction::triggered, this,
                [this, word] { add_to_department(word); });
    } else {
        add(slip->rule->name)->setEnabled(false);
        connect(add(slip->rule->fix_caption), &QAction::triggered, this, replace_with(slip->replacement));
    }
    menu->insertSeparator(standard);
    return menu;
}

void Proofreading::add_to_department(const QString& word)
{
    if (const std::optional<QString> error = proofreader_.add_to_department(word)) {
        show_message(message_parent_, *error, product_caption());
        return;
    }
    recheck_all();
    emit words_changed();
}

void Proofreading::look_for_changes()
{
    proofreader_.set_patient_name(current_.patient_name);
    proofreader_.refresh_department();
    // Both calls above raise the generation only on a real change, so an idle look ends here
    // without touching the underlines.
    if (proofreader_.generation() == checked_generation_)
        return;
    recheck_all();
    emit words_changed();
}

void Proofreading::recheck_all()
{
    // Recorded first, so the next timed look does not repeat this check. An edit still halfway
    // through an earlier check starts again from its first block.
    checked_generation_ = proofreader_.generation();
    for (Attached& a : attached_) {
        if (a.edit && a.highlighter)
            a.next_block = 0;
    }
    recheck_timer_.start();
}

void Proofreading::recheck_some()
{
    QElapsedTimer slice;
    slice.start();
    bool pending = false;
    for (Attached& a : attached_) {
        if (a.next_block < 0)
            continue;
        if (!a.edit || !a.highlighter) {
            a.next_block = -1;
            continue;
        }
        QTextBlock block = a.edit->document()->findBlockByNumber(a.next_block);
        // The slice is shared by all edits. If the first uses up the 8 ms, the next ones keep
        // their next_block and wait for a later turn. Time is read between blocks, so a single
        // long block may overrun.
        while (block.isValid() && slice.elapsed() < kSliceMs) {
            a.highlighter->rehighlightBlock(block);
            block = block.next();
        }
        // An invalid block means the end was reached, or the document has shrunk below the
        // remembered number; either way this edit is done.
        a.next_block = block.isValid() ? block.blockNumber() : -1;
        pending = pending || a.next_block >= 0;
    }
    if (!pending)
        recheck_timer_.stop();
}

} // namespace kovir
