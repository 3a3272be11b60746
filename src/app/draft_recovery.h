#pragma once

#include "app/draft_keeper.h"

class QWidget;

namespace kovir {

class Document;
class DraftStore;
class MainWindow;
struct CurrentCase;

// At start: every draft left by a copy of the program that is no longer running. An unreadable
// one is moved aside with a message; a readable one is offered: "Да" restores the document and
// the case record and makes the draft this run's own, "Нет" moves it aside. Once one is restored
// the others stay for a later start (a second copy of the program offers them at once).
// Returns true when a draft was restored.
bool offer_left_drafts(QWidget* parent, DraftStore& store, Document& document, CurrentCase& current);

} // namespace kovir
