#pragma once
// The layout a running panel would have for a work area, DPI and state, and
// its text form, one item per line.
#include <map>
#include <optional>
#include <string>

#include "practical/layout/layout_engine.h"

namespace kt::tools {

struct LayoutRun {
  practical::DpiSizes dpi;
  Rect workArea;
  practical::LayoutState state;
  practical::PanelWindow panel;
  practical::LayoutEffects effects;
  std::optional<Rect> office;
};

// Start-up layout, then the keys given (unset ones keep the start-up values).
// Returns an error text for an unknown key.
std::optional<std::string> runLayout(const Rect& workArea, int dpi, const std::map<std::string, std::string>& keys,
                                     const std::optional<std::string>& layoutFile, bool reposition, LayoutRun& out);
std::string reportText(const LayoutRun& run);

}  // namespace kt::tools
