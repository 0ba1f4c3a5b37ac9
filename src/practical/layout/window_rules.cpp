#include "practical/layout/window_rules.h"

namespace kt::practical {

namespace {
// The frame rules in their order; Caption when none matches. The corners
// reach further along the edges than the edges themselves, so they are easy to catch.
Hit frameHit(Point p, Size s, int b) {
  const int x = p.x, y = p.y, W = s.width, H = s.height;
  if (x < b && y < b) return Hit::TopLeft;
  if (x < 2 * b && y > H - 3 * b) return Hit::BottomLeft;
  if (x > W - 3 * b && y < 2 * b) return Hit::TopRight;
  if (x > W - 3 * b && y > H - 3 * b) return Hit::BottomRight;
  if (x < b) return Hit::Left;
  if (x > W - 2 * b) return Hit::Right;
  if (y < b) return Hit::Top;
  if (y > H - 2 * b) return Hit::Bottom;
  return Hit::Caption;
}
}  // namespace

Hit panelHitTest(Point p, Size window, int b, bool overSplitter) {
  // Without a border the tests above would still match along the far edges
  // (x > W - 0); a panel with border 0 cannot be sized.
  if (b > 0) {
    const Hit h = frameHit(p, window, b);
    if (h != Hit::Caption) return h;
  }
  return overSplitter ? Hit::Splitter : Hit::Caption;
}

Hit detachedHitTest(Point p, Size window, int b) { return b > 0 ? frameHit(p, window, b) : Hit::Caption; }

}  // namespace kt::practical
