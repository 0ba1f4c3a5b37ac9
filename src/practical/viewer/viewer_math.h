#pragma once
// The figure and sample viewer's arithmetic: fitting a picture to its scroll
// box, the zoom buttons, keeping the middle in view, the number labels and
// where the detached window places itself beside the panel.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry.h"
#include "practical/layout/dpi_sizes.h"
#include "practical/layout/layout_keys.h"

namespace kt::practical {

struct FitInput {
  Size box;                 // the scroll box, W x H
  Size image;               // ZSWidth x ZSHeight
  std::string_view mode;    // 表示方法: "WINDOW", "PAGE", "NONE"
  int storedZoom = 100;     // 倍率
  int currentZoom = 100;    // ZoomRituZS of the docked viewer
  bool detached = false;    // the detached window tests strictly, with exact products
  int scrollBarWidth = 0;   // SM_CXVSCROLL
  int zoomCap = 0;          // maxDrawableZoom of the picture; 0: none
};

struct FitResult {
  int zoom = 100;
  std::optional<int> fitZoom;  // ZoomRtTypeWP when a fit mode computed it
  Size picture;
  Point offset;
};

// FitZSImage; none while no picture is loaded.
std::optional<FitResult> fitZSImage(const FitInput& in);

// The drawn picture is one image in memory: at most kMaxPictureSide pixels a
// side (the raster painter's coordinates stay exact well below that) and
// kMaxPicturePixels in all (64 MiB at 4 bytes a pixel, beside the office
// application on an exam PC). The largest zoom, in percent, whose picture
// stays within both; at least 1.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 4096;
int maxDrawableZoom(Size image);

// The zoom a button gives: "縮小", "100%表示" or "拡大" from the start value.
int zoomButton(std::string_view hint, int start);

// One axis after a size change: the picture centred when it is smaller than
// the box, otherwise at the origin with the scroll moved to keep the middle.
struct AxisPlacement {
  int offset = 0;
  int scroll = 0;
};
AxisPlacement keepMiddle(int box, int oldSize, int newSize, int oldScroll, bool resetScroll);

// Number-list labels: the pattern with every "#数#" replaced by 1, 2, ...; an
// empty pattern gives kind name + ":" + number.
std::vector<std::string> pictureLabels(std::string_view pattern, std::string_view kindName, int count);

// SetSelfPosition of the detached window beside the panel; none leaves it.
std::optional<Rect> detachedSelfPosition(Position position, Arrangement arrangement, const Rect& panel,
                                         const Rect& workArea, const DpiSizes& d, int bx, int by);
// SetSelfSize's title icons: left of ShiagariMimMaxImg, YokoImg, TateImg (all at top 2).
struct DetachedTitleIcons {
  int mimMax = 0, yoko = 0, tate = 0;
};
DetachedTitleIcons detachedTitleIcons(int windowWidth, int icon);

}  // namespace kt::practical
