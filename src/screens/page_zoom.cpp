/*
 * Stateless helpers for the page zoom steps and for the size of the mouse overlay.
 */
#include "screens/page_zoom.h"

#include <algorithm>
#include <cstdio>

namespace kt {

// One step of 10 per click, so 60 gives 50 and 50 stays 50.
int zoomOutStep(int zoomRitu) { return zoomRitu <= kZoomMin ? zoomRitu : zoomRitu - kZoomStep; }

int zoomInStep(int zoomRitu) { return zoomRitu >= kZoomMax ? zoomRitu : zoomRitu + kZoomStep; }

std::string bodyZoomValue(int zoomRitu) {
  char buf[32];
  // %g drops trailing zeros, so 150 gives "1.5" and 100 gives "1".
  std::snprintf(buf, sizeof buf, "%g", zoomRitu / 100.0);
  return buf;
}

Rect fitWheelOverlay(int viewWidth, int viewHeight, int verticalBarWidth, int horizontalBarHeight,
                            bool horizontalBarShown) {
  Rect r;
  // Clamped at 0, so a view narrower than its bar gets an empty overlay.
  r.width = std::max(0, viewWidth - verticalBarWidth);
  r.height = std::max(0, horizontalBarShown ? viewHeight - horizontalBarHeight : viewHeight);
  return r;
}

}  // namespace kt
