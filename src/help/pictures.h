#pragma once

#include <QPixmap>

namespace kovir {

// The small pictures in the corner of the help window and the about box.
QPixmap help_picture(int size);
QPixmap about_picture(int size);

} // namespace kovir
