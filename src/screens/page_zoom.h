#pragma once
// Zoom of a question page and the area of the page the mouse overlay covers.
#include <string>

#include "foundation/geometry.h"

namespace kt {

inline constexpr int kZoomMin = 50;
inline constexpr int kZoomMax = 200;
inline constexpr int kZoomStep = 10;
inline constexpr int kZoomStart = 100;

// The next zoom for the minus and plus images; the same value at the limit.
int zoomOutStep(int zoomRitu);
int zoomInStep(int zoomRitu);
// The page's body zoom for a zoom in percent: "0.5" … "2", "1" for 100.
std::string bodyZoomValue(int zoomRitu);

// The overlay covers the view but the vertical scroll-bar strip, and the
// horizontal strip only while the page shows a horizontal scroll bar, so both
// bars stay usable. Thicknesses are in view pixels.
Rect fitWheelOverlay(int viewWidth, int viewHeight, int verticalBarWidth, int horizontalBarHeight,
                            bool horizontalBarShown);

}  // namespace kt
