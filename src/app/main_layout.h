#pragma once

#include <QRectF>

namespace kovir {

// Designed sizes of the main window's panels, in twips.
inline constexpr float kFrame2Height = 1575.0f;
inline constexpr float kFrame1Width = 2415.0f;
inline constexpr float kFrame1Height = 3855.0f;
inline constexpr float kFrame3Width = 2415.0f;
inline constexpr float kFrame3Height = 735.0f;

// Where the document and the panels go, in twips, for a window of outer size W x H.
struct MainLayout {
    QRectF text1;
    QRectF frame2;
    QRectF frame1;
    QRectF frame3;
    float list_width = 0; // List1 and List2
};

MainLayout compute_main_layout(float window_height, float window_width, bool phrase_panel_open);

} // namespace kovir
