#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace kovir {

// A button picture: a rounded tile in the command group's colour with a short glyph.
QIcon make_toolbar_icon(const QString& glyph, const QColor& color);

} // namespace kovir
