#include "app/main_layout.h"

namespace kovir {

MainLayout compute_main_layout(float H, float W, bool phrase_panel_open)
{
    // Single precision, as the stored geometry is read.
    const float top = H / 100.0f * 8.0f;
    const float height = H / 100.0f * 80.0f;
    const float width = W / 100.0f * 80.0f;

    MainLayout l;
    float doc_top = top;
    float doc_height = height;
    if (phrase_panel_open) {
        doc_top += kFrame2Height;
        // A window too low for the panel keeps the document's height, so it never goes negative.
        if (doc_height > kFrame2Height)
            doc_height -= kFrame2Height;
    }
    l.text1 = QRectF(100.0f, doc_top, width, doc_height);
    l.frame2 = QRectF(100.0f, top, width, kFrame2Height);
    l.list_width = width - 200.0f;
    l.frame1 = QRectF(width + 100.0f, top, kFrame1Width, kFrame1Height);
    l.frame3 = QRectF(width + 100.0f, top + kFrame1Height + 100.0f, kFrame3Width, kFrame3Height);
    return l;
}

} // namespace kovir
