#pragma once
// The office window beside the panel in side-by-side mode: the rectangle it
// gets from the panel's geometry, and the panel adapted when the candidate
// resizes the office window.
#include <optional>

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

// The position clamp and tracking limits a panel move or size goes through.
Rect clampPanelBounds(const PanelWindow& panel, Rect proposed);

}  // namespace kt::practical
