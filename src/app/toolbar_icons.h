#pragma once

#include "app/commands.h"

#include <QColor>
#include <QIcon>
#include <QString>

namespace kovir {

// A toolbar button's picture: taken from the tiles drawn at build time at the toolbar's size and
// twice it, painted at any other size.
QIcon make_toolbar_icon(const CommandRow& row);
// A picture of the same look for anything else (the window), painted at each size asked for.
QIcon make_glyph_icon(const QString& glyph, const QColor& color);

} // namespace kovir
