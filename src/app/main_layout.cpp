#include "app/main_layout.h"

#include <algorithm>

namespace kovir {

namespace {

constexpr float kMargin = 100.0f; // the document's left edge; the panels keep as much on the right
constexpr float kListInset = 120.0f; // a panel's list from the panel's left edge, as designed
constexpr float kPlusLabel = 375.0f; // the "+" labels keep their size at any window size
constexpr float kList20Gap = 15.0f; // between List20 and Label1 (3345 + 15 = 3360)
constexpr float kFrame1Rest = 510.0f; // Frame1 less List20: the label and its gaps (3855 - 3345)
constexpr float kFrame3Rest = 120.0f; // Frame3 less List3 (735 - 615)

} // namespace

MainLayout compute_main_layout(float H, float W, bool phrase_panel_open, float client_width)
{
    // Single precision, as the stored geometry is read.
    const float top = H / 100.0f * 8.0f;
    const float height = H / 100.0f * 80.0f;
    const float width = W / 100.0f * 80.0f;
    // Never smaller than designed, so a window too low for the phrase panel still only moves the document.
    const float grow_down = std::max(1.0f, H / kDesignedWindowHeight);
    const float grow_across = std::max(1.0f, W / kDesignedWindowWidth);

    MainLayout l;
    const float frame2_height = kFrame2Height * grow_down;
    float doc_top = top;
    float doc_height = height;
    if (phrase_panel_open) {
        doc_top += frame2_height;
        // A window too low for the panel keeps the document's height, so it never goes negative.
        if (doc_height > frame2_height)
            doc_height -= frame2_height;
    }
    l.text1 = QRectF(kMargin, doc_top, width, doc_height);
    l.frame2 = QRectF(kMargin, top, width, frame2_height);
    l.list1 = QRectF(kListInset, 0.0f, width - 200.0f, frame2_height - kPlusLabel);
    l.label2 = QRectF(kMargin, frame2_height - kPlusLabel, kPlusLabel, kPlusLabel);

    // The two panels on the right share the width between the document and the window's edge.
    const float right = width + kMargin;
    const float room = std::max(0.0f, client_width - right - kMargin);
    const float panel_width = std::min(kFrame1Width * grow_across, room);
    const float list_width = std::max(0.0f, panel_width - 2.0f * kListInset);
    const float frame1_height = kFrame1Height * grow_down;
    l.frame1 = QRectF(right, top, panel_width, frame1_height);
    l.list20 = QRectF(kListInset, 0.0f, list_width, frame1_height - kFrame1Rest);
    l.label1 = QRectF(kListInset, frame1_height - kFrame1Rest + kList20Gap, kPlusLabel, kPlusLabel);
    const float frame3_width = std::min(kFrame3Width * grow_across, room);
    const float frame3_height = kFrame3Height * grow_down;
    l.frame3 = QRectF(right, top + frame1_height + kMargin, frame3_width, frame3_height);
    l.list3 = QRectF(kListInset, 0.0f, std::max(0.0f, frame3_width - 2.0f * kListInset), frame3_height - kFrame3Rest);
    return l;
}

} // namespace kovir
