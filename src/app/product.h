#pragma once

#include <QString>

namespace kovir {

// The product's name and version come from the build (the project's version), so they are said once.
inline QString product_name()
{
    return QString::fromUtf8(KOVIR_PRODUCT_NAME);
}
inline QString product_version()
{
    return QString::fromUtf8(KOVIR_VERSION);
}
// "Ковирон 2.1": the main window's caption and the title of the program's own messages.
inline QString product_caption()
{
    return product_name() + QLatin1Char(' ') + product_version();
}

} // namespace kovir
