#pragma once
// The side panel's layout: the seven state keys and the remembered sizes of
// setup.ini [画面情報] turned into the panel's bounds, limits, clamp, panes,
// captions, icons, window region and what the detached sample window does.
// computeLayout is pure arithmetic over its inputs; ApplyLayout reads them fresh
// through the INI store first, as every call must see a changed key.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry.h"
#include "practical/layout/dock_model.h"
#include "practical/layout/dpi_sizes.h"
#include "practical/layout/layout_keys.h"

namespace kt::practical {

struct RememberedSizes {
  int amW = 0, amH = 0, asW = 0, asH = 0, bfW = 0, bfH = 0, bmW = 0, bmH = 0, bsW = 0, bsH = 0;
};

// layout.ini [サイズ] as read back.
struct LayoutFileSizes {
  int selfLeft = 0, selfTop = 0, selfWidth = 0, selfHeight = 0;
  int mainWidth = 0, mainHeight = 0, subLeft = 0, zsWidth = 0, zsHeight = 0;
};

inline constexpr int kNoDetachedPlacement = -9999;
struct DetachedKeys {
  int left = kNoDetachedPlacement, top = 0, width = 0, height = 0;
};

struct LayoutInputs {
  LayoutState state;
  RememberedSizes sizes;
  LayoutFileSizes file;
  DetachedKeys detached;
};

struct TrackLimits {
  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  friend bool operator==(const TrackLimits&, const TrackLimits&) = default;
};
struct ClampRange {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  friend bool operator==(const ClampRange&, const ClampRange&) = default;
};

struct CaptionLayout {
  bool vertical = false;
  Point label;
  Point icon;  // the collapse icon
  friend bool operator==(const CaptionLayout&, const CaptionLayout&) = default;
};

struct Captions {
  CaptionLayout mondai, shiagari;
  Rect titleLabel;  // TitleLbl in MidashiTopPnl
  bool titleVertical = false;
  bool titleAutoSize = true;
  Point printImg;
  Point yokoImg, tateImg, outBtn;
  friend bool operator==(const Captions&, const Captions&) = default;
};

struct IconIds {
  std::string printImg, toiMimMax, shiagariMimMax, windowImg;
  bool outBtnVisible = false;
  bool tateYokoVisible = true;
  friend bool operator==(const IconIds&, const IconIds&) = default;
};

// The panel as the layouts leave it; each apply changes it.
struct PanelWindow {
  Rect bounds;
  int border = 0;
  DockModel panes;
  TrackLimits limits;
  ClampRange clamp;
  bool windowAutoFlg = true;
  Position positionKbn = Position::Other;
  bool folded = false;  // the panel is a bar along its edge
  IconIds icons;
  Captions captions;
  std::vector<Point> region;  // empty: the whole window
  // Extents of the caption texts, measured by the screen.
  Size titleLabelText{240, 16}, mondaiLabelText{32, 16}, shiagariLabelText{100, 16};

  // As created: designed client size and border, limits of the field table.
  static PanelWindow created(const DpiSizes& d);
  Size client() const { return {bounds.width - 2 * border, bounds.height - 2 * border}; }
  // New bounds, never smaller than the border on both sides; the panes follow.
  void setBounds(Rect r);
  // Screen rectangle of a pane.
  Rect screenRect(Pane p) const;
  // Captions, title bar and their icons placed for the panes' current sizes;
  // again after every size change (splitter, border, refit), as the icons
  // stand at the right edge of their panes.
  void placeCaptions(const DpiSizes& d);
};

enum class DetachedShow { Unchanged, Show, Hide };
struct LayoutEffects {
  DetachedShow detached = DetachedShow::Unchanged;
  std::optional<Rect> detachedSelfSize;  // SetSelfSize(left, top, width, height)
  friend bool operator==(const LayoutEffects&, const LayoutEffects&) = default;
};

LayoutEffects computeLayout(const LayoutInputs& in, bool fromLayoutFile, bool reposition, const DpiSizes& d,
                          const Rect& workArea, PanelWindow& panel);

// The window region for the state and the current geometry (empty: none).
std::vector<Point> windowRegion(const LayoutState& s, const PanelWindow& panel, const DpiSizes& d);
// Winding-rule containment of a point given in window coordinates.
bool regionContains(const std::vector<Point>& polygon, double x, double y);

// The reads: setup.ini of the part and, when asked, its layout.ini.
LayoutInputs readLayoutInputs(const KeySource& keys, bool fromLayoutFile);
LayoutInputs readLayoutInputs(std::string_view part, bool fromLayoutFile);
LayoutEffects ApplyLayout(std::string_view part, bool FromLayoutFile, bool Reposition, const DpiSizes& d,
                          const Rect& workArea, PanelWindow& panel);
void ApplyWindowRegion(std::string_view part, const DpiSizes& d, PanelWindow& panel);
LayoutEffects ApplyLayout(const KeySource& keys, bool FromLayoutFile, bool Reposition, const DpiSizes& d,
                          const Rect& workArea, PanelWindow& panel);
void ApplyWindowRegion(const KeySource& keys, const DpiSizes& d, PanelWindow& panel);

}  // namespace kt::practical
