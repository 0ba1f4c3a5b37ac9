// How far the viewer lets a picture grow.
#include <gtest/gtest.h>

#include <cstdint>

#include "practical/viewer/viewer_math.h"

namespace kt::practical {
namespace {

std::int64_t w(Size s, int z) { return std::int64_t{s.width} * z / 100; }
std::int64_t h(Size s, int z) { return std::int64_t{s.height} * z / 100; }
bool drawable(Size s, int z) {
  return w(s, z) <= kMaxPictureSide && h(s, z) <= kMaxPictureSide && w(s, z) * h(s, z) <= kMaxPicturePixels;
}

TEST(ZoomCap, TheLargestZoomThatCanBeDrawn) {
  const Size cases[] = {{800, 600}, {5000, 4000}, {1, 100}, {400, 2000}, {16384, 1}, {100000, 1}, {3, 3}};
  for (const Size s : cases) {
    const int z = maxDrawableZoom(s);
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    EXPECT_TRUE(drawable(s, z));
    EXPECT_FALSE(drawable(s, z + 1));
  }
  EXPECT_EQ(maxDrawableZoom({800, 600}), 591);    // by the pixel count
  EXPECT_EQ(maxDrawableZoom({1, 100}), 16384);    // by the side
  EXPECT_EQ(maxDrawableZoom({2000000, 300}), 1);  // even 1 % is too wide: 1 all the same
  EXPECT_EQ(maxDrawableZoom({0, 300}), 1);
}

TEST(ZoomCap, FitHoldsEveryModeAtTheCap) {
  // A thread-thin picture fitted to the width would be millions of pixels high.
  FitInput in{{400, 400}, {2, 30000}, "WINDOW"};
  in.zoomCap = maxDrawableZoom(in.image);
  const auto r = fitZSImage(in);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->zoom, in.zoomCap);
  EXPECT_EQ(r->fitZoom, in.zoomCap);
  EXPECT_EQ(r->picture, (Size{static_cast<int>(w(in.image, in.zoomCap)), static_cast<int>(h(in.image, in.zoomCap))}));
  FitInput none{{400, 400}, {800, 600}, "NONE", 5000};
  none.zoomCap = 591;
  EXPECT_EQ(fitZSImage(none)->zoom, 591);
  none.zoomCap = 0;  // no cap asked
  EXPECT_EQ(fitZSImage(none)->zoom, 5000);
}

}  // namespace
}  // namespace kt::practical
