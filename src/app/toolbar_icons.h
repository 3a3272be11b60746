#pragma once

#include "app/commands.h"

#include <QIcon>

namespace kovir {

// A toolbar button's picture: taken from the tiles drawn at build time at the toolbar's size and
// twice it, painted at any other size.
QIcon make_toolbar_icon(const CommandRow& row);
// The window's picture, from the sizes drawn at build time.
QIcon make_window_icon();

} // namespace kovir
