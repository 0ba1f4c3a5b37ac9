// Viewer arithmetic, the detached window's placement and the frame hit tests.
#include <gtest/gtest.h>

#include "layout_fixture.h"
#include "practical/viewer/viewer_math.h"
#include "practical/layout/window_rules.h"

namespace kt::practical {
namespace {

TEST(FitZSImage, FitModesAndPlacement) {
  // Each case gives the input, then the zoom, the drawn picture size and its offset inside the box
  // that fitZSImage must return; what labels any failure.
  struct Case {
    const char* what;
    FitInput in;
    int zoom;
    Size picture;
    Point offset;
  };
  // Traced: 800 x 600 in 400 x 400 fits at min(400/800, 400/600) = 50 %, which gives 400 x 300 and
  // a docked vertical offset of (400 - 300) / 2 = 50. For 400 x 2000 in 300 wide, 75 % would be
  // 1500 high, so the width loses 17: (300 - 17) * 100 / 400 = 70. The odd room is (401 - 100) / 2
  // = 150.5, rounded to 150. When the box is narrower than the bar, the zoom stops at 1.
  const Case cases[] = {
      {"page, docked centres when it fits", {{400, 400}, {800, 600}, "PAGE"}, 50, {400, 300}, {0, 50}},
      {"page, detached tests strictly", {{400, 400}, {800, 600}, "PAGE", 100, 100, true}, 50, {400, 300}, {0, 0}},
      {"window, no scroll bar needed", {{300, 300}, {600, 200}, "WINDOW", 100, 100, false, 17}, 50, {300, 100}, {0, 100}},
      {"window, a scroll bar will appear", {{300, 300}, {400, 2000}, "WINDOW", 100, 100, false, 17}, 70, {280, 1400}, {0, 0}},
      {"none uses the stored zoom", {{400, 400}, {100, 100}, "NONE", 150, 60}, 150, {150, 150}, {125, 125}},
      {"another mode keeps the zoom on screen", {{400, 400}, {100, 100}, "", 150, 60}, 60, {60, 60}, {170, 170}},
      {"odd room rounds halves to even", {{401, 400}, {100, 100}, "NONE", 100}, 100, {100, 100}, {150, 150}},
      {"a box narrower than the scroll bar still draws", {{10, 10}, {400, 2000}, "WINDOW", 100, 100, false, 17}, 1, {4, 20}, {0, 0}},
  };
  for (const Case& c : cases) {
    const auto r = fitZSImage(c.in);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->zoom, c.zoom) << c.what;
    EXPECT_EQ(r->picture, c.picture) << c.what;
    EXPECT_EQ(r->offset, c.offset) << c.what;
  }
  // A picture of zero width gives no result at all.
  EXPECT_FALSE(fitZSImage({{400, 400}, {0, 600}, "PAGE"}));
  EXPECT_EQ(fitZSImage({{400, 400}, {800, 600}, "PAGE"})->fitZoom, 50);
  // fitZoom is filled only in a fit mode; NONE leaves it empty.
  EXPECT_EQ(fitZSImage({{400, 400}, {800, 600}, "NONE", 80})->fitZoom, std::nullopt);
}

TEST(ZoomButtons, StepsAndBounds) {
  // Shrinking steps down by 10 but never below 1, so both 10 and 5 go to 1. Enlarging stops at
  // 1000, and three presses from 100 reach 130.
  EXPECT_EQ(zoomButton("縮小", 50), 40);
  EXPECT_EQ(zoomButton("縮小", 10), 1);
  EXPECT_EQ(zoomButton("縮小", 5), 1);
  EXPECT_EQ(zoomButton("100%表示", 370), 100);
  EXPECT_EQ(zoomButton("拡大", 990), 1000);
  int z = 100;
  for (int i = 0; i < 3; ++i) z = zoomButton("拡大", z);
  EXPECT_EQ(z, 130);
}

TEST(ZoomButtons, KeepTheMiddleInView) {
  // With the new size of 200 smaller than the box of 400, the picture is centred at (400 - 200) /
  // 2 = 100 and the scroll value is left alone.
  EXPECT_EQ(keepMiddle(400, 300, 200, 7, false).offset, 100);  // smaller: centred, scroll kept
  EXPECT_EQ(keepMiddle(400, 300, 200, 7, false).scroll, 7);
  const AxisPlacement grown = keepMiddle(400, 800, 881, 100, false);
  EXPECT_EQ(grown.offset, 0);
  // Growing from 800 to 881 adds half of 81 = 40.5, rounded to even 40, to the scroll value of
  // 100.
  EXPECT_EQ(grown.scroll, 140);  // 100 + 40.5 to even
  EXPECT_EQ(keepMiddle(400, 800, 1000, 100, true).scroll, 0);
}

TEST(PictureLabels, PatternOrKindName) {
  // Each #数# in the pattern becomes the label's number. An empty pattern gives the kind name, a
  // colon and the number, and a count of 0 gives no labels.
  EXPECT_EQ(pictureLabels("図#数#（#数#）", "図", 2), (std::vector<std::string>{"図1（1）", "図2（2）"}));
  EXPECT_EQ(pictureLabels("", "見本", 3), (std::vector<std::string>{"見本:1", "見本:2", "見本:3"}));
  EXPECT_TRUE(pictureLabels("x", "y", 0).empty());
}

TEST(DetachedWindow, PlacesItselfBesideThePanel) {
  const DpiSizes d = DpiSizes::at(96);
  const Rect wa{0, 0, 1920, 1040};
  const Rect left{-3, -3, 400, 1046}, bottom{-3, 700, 1926, 343};
  const Position atLeft = Position::Left, atBottom = Position::Bottom;
  const Arrangement column = Arrangement::LeftRight, row = Arrangement::TopBottom;
  // The window starts at the panel's right edge, -3 + 400 = 397. Beside a bottom panel its default
  // height of 365 sits above the panel: 700 - 365 = 335.
  EXPECT_EQ(detachedSelfPosition(atLeft, column, left, wa, d, 4, 4), (Rect{397, -3, 365, 1046}));
  EXPECT_EQ(detachedSelfPosition(atLeft, row, left, wa, d, 4, 4), (Rect{397, 677, 1524, 365}));
  EXPECT_EQ(detachedSelfPosition(atBottom, column, bottom, wa, d, 4, 4), (Rect{-3, -4, 365, 704}));
  EXPECT_EQ(detachedSelfPosition(atBottom, row, bottom, wa, d, 4, 4), (Rect{-3, 335, 1926, 365}));
  // A tall panel leaves less room above it than the default height: the window stays on the work area.
  EXPECT_EQ(detachedSelfPosition(atBottom, row, Rect{-3, 200, 1926, 843}, wa, d, 4, 4), (Rect{-3, 0, 1926, 200}));
  // Only the two arrangements and the two positions tried above give a rectangle; any other pair
  // gives nullopt.
  EXPECT_EQ(detachedSelfPosition(atLeft, Arrangement::Together, left, wa, d, 4, 4), std::nullopt);
  EXPECT_EQ(detachedSelfPosition(Position::Other, column, left, wa, d, 4, 4), std::nullopt);
  const DetachedTitleIcons icons = detachedTitleIcons(375, 20);
  // From the right edge: 375 - 20 - 15 = 340, and each icon after that is 25 further left.
  EXPECT_EQ(icons.mimMax, 340);
  EXPECT_EQ(icons.yoko, 315);
  EXPECT_EQ(icons.tate, 290);
}

TEST(HitTest, FrameCornersEdgesSplitterCaption) {
  const Size win{365, 1046};
  struct Case {
    Point p;
    bool splitter;
    Hit want;
  };
  // Corners take a wider zone than the 3-pixel border: (5, 1040) is still bottom-left, though both
  // of its distances from the edges exceed 3.
  const Case cases[] = {
      {{0, 0}, false, Hit::TopLeft},       {{5, 1040}, false, Hit::BottomLeft},
      {{360, 5}, false, Hit::TopRight},    {{360, 1040}, false, Hit::BottomRight},
      {{2, 500}, false, Hit::Left},        {{360, 500}, false, Hit::Right},
      {{100, 2}, false, Hit::Top},         {{100, 1041}, false, Hit::Bottom},
      {{100, 500}, true, Hit::Splitter},   {{100, 500}, false, Hit::Caption},
      {{2, 500}, true, Hit::Left},  // the frame wins over a splitter under it
  };
  for (const Case& c : cases) EXPECT_EQ(panelHitTest(c.p, win, 3, c.splitter), c.want) << c.p.x << "," << c.p.y;
  // Border 0: nothing can be sized, not even at the far edges.
  EXPECT_EQ(panelHitTest({364, 1045}, win, 0, false), Hit::Caption);
  EXPECT_EQ(panelHitTest({364, 500}, win, 0, true), Hit::Splitter);
  // With a 5-pixel border, (8, 366) still counts as bottom-left: the corner zone reaches beyond
  // the border here too.
  EXPECT_EQ(detachedHitTest({8, 366}, {375, 375}, 5), Hit::BottomLeft);
  EXPECT_EQ(detachedHitTest({2, 100}, {375, 375}, 5), Hit::Left);
  EXPECT_EQ(detachedHitTest({200, 372}, {375, 375}, 5), Hit::Bottom);
  EXPECT_EQ(detachedHitTest({200, 200}, {375, 375}, 5), Hit::Caption);
}

}  // namespace
}  // namespace kt::practical
