#pragma once

#include <functional>

class QWidget;

namespace kovir {

// Runs work once, as soon as window has painted for the first time, so that what can wait does
// not hold back what the user sees; at the latest after latest_ms, for a window never painted
// (started minimised, or on a platform that paints nothing).
void after_first_paint(QWidget& window, std::function<void()> work, int latest_ms = 2000);

} // namespace kovir
