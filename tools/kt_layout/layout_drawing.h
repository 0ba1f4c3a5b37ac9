#pragma once
#include <string>

#include "tools/kt_layout/layout_report.h"

namespace kt::tools {

// One layout as a picture: panes as named boxes, the office window, the region.
bool drawLayout(const LayoutRun& run, const std::string& file);
// Every meaningful state as thumbnails, one sheet per mode and position.
bool drawContactSheet(const Rect& workArea, int dpi, const std::string& dir);

}  // namespace kt::tools
