#pragma once

#include <QRectF>

namespace kovir {

// Designed sizes of the main window and its panels, in twips: what they are at the default size.
inline constexpr float kDesignedWindowWidth = 9930.0f;
inline constexpr float kDesignedWindowHeight = 7350.0f;
inline constexpr float kFrame2Height = 1575.0f;
inline constexpr float kFrame1Width = 2415.0f;
inline constexpr float kFrame1Height = 3855.0f;
inline constexpr float kFrame3Width = 2415.0f;
inline constexpr float kFrame3Height = 735.0f;

// Where the document and the panels go, in twips, for a window of outer size W x H. The frames are
// placed in the window's client area; the lists and "+" labels inside their frames.
struct MainLayout {
    QRectF text1;
    QRectF frame2;
    QRectF frame1;
    QRectF frame3;
    QRectF list1; // List1 and List2, in Frame2
    QRectF label2; // Label2 .. Label6, one place in Frame2
    QRectF list20; // in Frame1
    QRectF label1; // in Frame1
    QRectF list3; // in Frame3
};

// client_width is the width inside the window's frame: the panels right of the document end
// within it. A window larger than the designed one grows the panels in the designed proportions.
MainLayout compute_main_layout(float window_height, float window_width, bool phrase_panel_open, float client_width);

} // namespace kovir
