/*
 * Pure calculations for the viewer: the fit zoom and picture placement, the largest zoom that can
 * be drawn, the zoom buttons, keeping the view's middle, the number labels and the detached
 * window's rectangle and title icons. Zooms are integer percentages, and sizes are truncated
 * through 64-bit products so that large pictures do not overflow.
 */
#include "practical/viewer/viewer_math.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers.h"

namespace kt::practical {

namespace {
// Truncates toward zero; a zero denominator gives 0 instead of a division fault.
int trunc64(std::int64_t num, std::int64_t den) { return den == 0 ? 0 : static_cast<int>(num / den); }
int round2(double x) { return static_cast<int>(nearest(x)); }
}  // namespace

// WINDOW fits the width: with W = 800 and ZW = 1600 the zoom is 50. If ZH = 2000, the height of
// 1000 reaches H = 600, so a vertical bar will take width, and a 17-pixel bar gives 783 * 100 /
// 1600 = 48.
std::optional<FitResult> fitZSImage(const FitInput& in) {
  const int ZW = in.image.width, ZH = in.image.height, W = in.box.width, H = in.box.height;
  if (ZW <= 0 || ZH <= 0) return std::nullopt;
  FitResult r;
  if (in.mode == "WINDOW") {
    int z = trunc64(std::int64_t{W} * 100, ZW);
    if (trunc64(std::int64_t{ZH} * z, 100) >= H) z = trunc64(std::int64_t{W - in.scrollBarWidth} * 100, ZW);
    r.zoom = z;
    r.fitZoom = z;
  } else if (in.mode == "PAGE") {
    // Each ratio is rounded to four decimals as an integer, and the smaller one is truncated to a
    // percent. W/ZW = 800/1600 gives 5000 and H/ZH = 600/2000 gives 3000, so the zoom is 30.
    const int a = round2(static_cast<double>(W) / ZW * 10000);
    const int b = round2(static_cast<double>(H) / ZH * 10000);
    r.zoom = trunc64(std::int64_t{std::min(a, b)} * 100, 10000);
    r.fitZoom = r.zoom;
  } else if (in.mode == "NONE") {
    r.zoom = in.storedZoom;
  } else {
    // Another mode keeps the zoom on screen; the detached window keeps none and uses 倍率.
    r.zoom = in.detached ? in.storedZoom : in.currentZoom;
  }
  // A zoom of 0 or less would draw nothing; at least 1 %.
  r.zoom = std::max(1, r.zoom);
  // The cap also lowers fitZoom, so a later zoom click starts from the zoom actually drawn.
  if (in.zoomCap > 0) {
    r.zoom = std::min(r.zoom, in.zoomCap);
    if (r.fitZoom) r.fitZoom = r.zoom;
  }
  r.picture = {trunc64(std::int64_t{ZW} * r.zoom, 100), trunc64(std::int64_t{ZH} * r.zoom, 100)};
  // Docked centres only when the truncated picture fits both ways; detached compares the exact
  // size strictly. Otherwise the offset stays at FitResult's default.
  if (!in.detached) {
    if (W >= r.picture.width && H >= r.picture.height)
      r.offset = {round2((W - r.picture.width) / 2.0), round2((H - r.picture.height) / 2.0)};
  } else {
    const double pw = ZW * static_cast<double>(r.zoom) / 100, ph = ZH * static_cast<double>(r.zoom) / 100;
    if (W > pw && H > ph) r.offset = {round2((W - pw) / 2), round2((H - ph) / 2)};
  }
  return r;
}

// Binary search for the largest integer zoom whose scaled size stays within both the side limit
// and the pixel limit. At hi, any side of 1 or more scales past kMaxPictureSide, so hi never fits;
// if even 1 % does not fit, 1 is returned.
int maxDrawableZoom(Size image) {
  if (image.width <= 0 || image.height <= 0) return 1;
  auto fits = [&](std::int64_t z) {
    const std::int64_t w = image.width * z / 100, h = image.height * z / 100;
    return w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
  };
  std::int64_t lo = 1, hi = std::int64_t{kMaxPictureSide} * 100 + 100;  // fits(lo) assumed, fits(hi) false
  if (!fits(lo)) return 1;
  while (hi - lo > 1) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return static_cast<int>(lo);
}

// Any hint other than the minus and 100% texts adds 10.
int zoomButton(std::string_view hint, int start) {
  if (hint == "縮小") return start - 10 <= 0 ? 1 : start - 10;
  if (hint == "100%表示") return 100;
  return start + 10;
}

// A picture smaller than the box is centred and keeps its scroll; a larger one sits at 0, with the
// scroll reset or shifted by half the growth.
AxisPlacement keepMiddle(int box, int oldSize, int newSize, int oldScroll, bool resetScroll) {
  if (newSize < box) return {round2((box - newSize) / 2.0), oldScroll};
  if (resetScroll) return {0, 0};
  return {0, oldScroll + round2((newSize - oldSize) / 2.0)};
}

// Every #数# in the pattern becomes the 1-based number, so "図#数#" gives 図1, 図2, and so on; an empty
// pattern gives "kind:1". A count of 0 or less gives an empty list.
std::vector<std::string> pictureLabels(std::string_view pattern, std::string_view kindName, int count) {
  std::vector<std::string> out;
  static constexpr std::string_view kMark = "#数#";
  for (int n = 1; n <= count; ++n) {
    const std::string num = std::to_string(n);
    if (pattern.empty()) {
      out.push_back(std::string(kindName) + ":" + num);
      continue;
    }
    std::string s;
    for (std::size_t i = 0; i < pattern.size();) {
      if (pattern.substr(i, kMark.size()) == kMark) {
        s += num;
        i += kMark.size();
      } else {
        s += pattern[i++];
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<Rect> detachedSelfPosition(Position pos, Arrangement arr, const Rect& P, const Rect& A,
                                         const DpiSizes& d, int bx, int by) {
  const bool left = pos == Position::Left, bottom = pos == Position::Bottom;
  const bool column = arr == Arrangement::LeftRight, row = arr == Arrangement::TopBottom;
  if (left && column) return Rect{P.right(), P.top, d.shiW, P.height};
  if (left && row) return Rect{P.right(), P.height - d.shiH - by, A.width - P.width + bx, d.shiW};
  if (bottom && column) return Rect{P.left, -by, d.shiW, P.top + by};
  // With A.top = 0, P.top = 100 and shiH = 300, top is 0 and the height is 100.
  if (bottom && row) {
    // Above the panel, but not above the work area: a tall panel would push it off the screen.
    const int top = std::max(A.top, P.top - d.shiH);
    return Rect{P.left, top, P.width, std::max(0, P.top - top)};
  }
  return std::nullopt;
}

// Three x positions leftward from the right edge, icon + 5 apart: a width of 400 and an icon of 20
// give 365, 340 and 315.
DetachedTitleIcons detachedTitleIcons(int windowWidth, int icon) {
  DetachedTitleIcons t;
  t.mimMax = windowWidth - icon - 15;
  t.yoko = t.mimMax - 5 - icon;
  t.tate = t.yoko - 5 - icon;
  return t;
}

}  // namespace kt::practical
