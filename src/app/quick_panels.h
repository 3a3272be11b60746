#pragma once

#include <functional>

class QFrame;
class QListWidget;

namespace kovir {

class PressLabel;

// The main window's three quick panels and their lists, for the panel actions, the list-based
// sections and the phrase list editors. Hidden at start, they are built just after the window's
// first paint, or when one of them is first asked for.
class QuickPanels {
public:
    virtual ~QuickPanels() = default;

    // Runs connect once the panels are built (at once when they are): what a module wires to the
    // lists and labels at start waits for them rather than building them before the first paint.
    virtual void when_panels_built(std::function<void()> connect) = 0;

    virtual QListWidget* complaint_list() const = 0; // List1
    virtual QListWidget* shared_list() const = 0; // List2
    virtual QListWidget* starter_list() const = 0; // List3
    virtual QListWidget* examination_list() const = 0; // List20
    virtual QFrame* phrase_panel() const = 0; // Frame2
    virtual QFrame* examinations_panel() const = 0; // Frame1
    virtual QFrame* starter_panel() const = 0; // Frame3
    virtual PressLabel* plus_label(int n) const = 0; // Label1 .. Label6

    // The phrase panel pushes the document down while it is open.
    virtual void open_phrase_panel() = 0;
    virtual void close_phrase_panel() = 0;
    virtual bool phrase_panel_open() const = 0;
};

} // namespace kovir
