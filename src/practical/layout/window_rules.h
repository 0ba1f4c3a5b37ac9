#pragma once
// How the borderless panel and the detached sample window answer the system:
// which part of the frame the cursor is on. The tracking limits and the
// position clamp are clampPanelBounds (office_placement.h).
#include "foundation/geometry.h"

namespace kt::practical {

enum class Hit { TopLeft, BottomLeft, TopRight, BottomRight, Left, Right, Top, Bottom, Splitter, Caption };

// p in client coordinates; b the border width; overSplitter when the control
// under the cursor is MSSlr or SubSlr.
Hit panelHitTest(Point p, Size window, int b, bool overSplitter);
// The detached window: the same frame rules, and everything else drags it.
Hit detachedHitTest(Point p, Size window, int b);

}  // namespace kt::practical
