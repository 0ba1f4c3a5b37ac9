#pragma once
// The office window beside the panel in side-by-side mode: the rectangle it
// gets from the panel's geometry, and the panel adapted when the candidate
// resizes the office window.
#include <optional>
#include <string_view>

#include "foundation/geometry.h"
#include "practical/layout/layout_engine.h"

namespace kt::practical {

// ArrangeOfficeWindow's rectangle; none when the office window is not moved.
std::optional<Rect> officeRectangle(const LayoutState& s, const PanelWindow& panel, const DpiSizes& d,
                                    const Rect& workArea);

// FitPanelToOfficeWindow: adapts the panel (bounds or pane sizes) to the office
// window's new rectangle, within the panel's limits and clamp, refreshes the
// region, and returns where the office window goes now.
std::optional<Rect> adaptPanelToOffice(const LayoutState& s, const Rect& office, const DpiSizes& d,
                                           const Rect& workArea, PanelWindow& panel);

// What follows a move or size of the office window that the watch reported:
// whenever anything does, the office window goes to the room the panel leaves.
// Nothing follows in the overlapped mode, for a window of another class, nor
// for the office window standing in its room beside a panel the fit leaves as
// it is: that is the report of the panel's own placement, and following it
// would place the window again and again.
struct OfficeFollow {
  std::optional<PanelWindow> panel;  // the panel adapted to the office window; none: unchanged
  bool refitSample = false;          // the sample follows its pane's size
};
// sampleView: how the sample is shown ([図・仕上り見本] 表示方法).
std::optional<OfficeFollow> followOfficeWindow(const LayoutState& s, std::string_view sampleView, bool officeClass,
                                const Rect& office, const PanelWindow& panel, const DpiSizes& d,
                                const Rect& workArea);

// The position clamp and tracking limits a panel move or size goes through.
Rect clampPanelBounds(const PanelWindow& panel, Rect proposed);

}  // namespace kt::practical
