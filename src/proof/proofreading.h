#pragma once

#include "proof/proofreader.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

class QMenu;
class QPlainTextEdit;
class QTextCursor;
class QTextDocument;
class QWidget;

namespace kovir {

struct CurrentCase;
class ProofHighlighter;
class SpellLoading;

// The proofreader of a run at work in the widgets: the dictionary read in the background, the
// underlines of the document and of the dialogs' composition boxes, their context menu, and a
// look every few seconds at the department's dictionary and the patient's name.
class Proofreading : public QObject {
    Q_OBJECT
public:
    static constexpr int kLookIntervalMs = 2000;

    // doc_dir holds the department's dictionary; current gives the patient's name; medical_words
    // is a file of one word a line (the program's resource).
    Proofreading(const QString& doc_dir, const CurrentCase& current, const QString& medical_words,
                 QWidget* message_parent, QObject* parent = nullptr);
    ~Proofreading() override;

    Proofreader& proofreader() { return proofreader_; }

    // Starts reading the dictionary and the medical words on a thread, unless it has started.
    void start_loading();
    // Starts the reading if need be and waits for it to end; false when there is no dictionary
    // (problem() tells why).
    bool wait_for_spelling();
    QString problem() const { return problem_; }

    // Underlines the edit's slips and gives it the proofreading context menu.
    void attach(QPlainTextEdit* edit);
    // From now on every composition box of a dialog is attached when it is first shown.
    void attach_composition_boxes();

    // The menu for the slip at the cursor, above the edit's standard items.
    std::unique_ptr<QMenu> context_menu(QPlainTextEdit* edit, const QTextCursor& at);

    // The department's dictionary and the patient's name looked at again; the underlines follow.
    void look_for_changes();
    // Underlines are being brought up to date, a slice at a time, after the accepted words changed.
    bool rechecking() const { return recheck_timer_.isActive(); }

signals:
    // The accepted words changed (a word added, skipped, the dictionary read): slips may be gone.
    void words_changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt_loaded();
    void recheck_all();
    void recheck_some();
    void add_to_department(const QString& word);

    struct Attached {
        QPointer<QPlainTextEdit> edit;
        QPointer<ProofHighlighter> highlighter;
        int next_block = -1; // the first block still to check again, -1 when none
    };

    Proofreader proofreader_;
    const CurrentCase& current_;
    QString medical_words_;
    QWidget* message_parent_;
    std::unique_ptr<SpellLoading> loading_;
    QString problem_;
    std::vector<Attached> attached_;
    QTimer look_timer_;
    QTimer recheck_timer_;
    int checked_generation_ = 0;
};

} // namespace kovir
