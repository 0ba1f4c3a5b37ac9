/*
 * Checks the integer geometry behind a drawn button and a turned label: caption line tops, gaps of
 * evenly spread text, alignment anchors, gradient rows, colour byte order, picture origin, focus
 * rectangle and vertical text placement. Each test passes fixed sizes to one free function, and
 * the expected numbers record the rounding, which truncates toward zero and never floors.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "widgets/button_geometry.h"

namespace kt {
namespace {

struct TopsCase {
  const char* name;
  int height, a, b;
  bool emptyA, emptyB, vertCenter;
  int captionTop;
  CaptionTops want;
};

// Wherever a first line is present, second = first + its height + the spacing 4 passed below, e.g.
// 5 + 18 + 4 = 27. A fixed top places the first line at captionTop, and an empty first line puts
// the second there too.
TEST(CaptionTops, FollowTheButtonHeightAndLines) {
  const TopsCase cases[] = {
      {"one line in 75x26", 26, 18, 18, false, true, true, 0, {5, 27, 5}},
      {"two lines in 75x50", 50, 18, 18, false, false, true, 0, {5, 27, 5}},
      {"odd room rounds down", 27, 18, 18, false, true, true, 0, {5, 27, 5}},
      {"text taller than the button truncates toward zero", 11, 18, 18, false, true, true, 0,
       {-2, 20, -2}},
      {"only the second line is centred alone", 26, 18, 16, true, false, true, 0, {-7, 5, 5}},
      {"fixed top, two lines", 50, 18, 18, false, false, false, 3, {3, 25, 3}},
      {"fixed top, no first line", 50, 18, 18, true, false, false, 3, {3, 3, 3}},
  };
  for (const auto& c : cases) {
    const CaptionTops t =
        captionTops(c.height, c.a, c.b, c.emptyA, c.emptyB, 4, c.vertCenter, c.captionTop);
    EXPECT_EQ(t.first, c.want.first) << c.name;
    EXPECT_EQ(t.second, c.want.second) << c.name;
    EXPECT_EQ(t.storedTop, c.want.storedTop) << c.name;
  }
}

TEST(EvenCaption, GapsShareTheRoomAndSpreadTheRemainderFromTheLeft) {
  struct Case {
    int span, textWidth, count;
    std::vector<int> gaps;
  } const cases[] = {
      {71, 40, 4, {11, 10, 10}},  // one pixel left over goes to the first gap
      {72, 40, 4, {11, 11, 10}},
      {70, 40, 4, {10, 10, 10}},
      {50, 20, 2, {30}},
      {33, 40, 4, {-3, -2, -2}},  // text wider than the span: gaps shrink, first the most
      {40, 40, 1, {}},            // one character is centred, no gaps
      {40, 0, 0, {}},
  };
  // Room for gaps is span - textWidth, shared among count - 1 gaps. 71 - 40 = 31 over 3 gives 10
  // each, with 1 left over for the first gap. 33 - 40 = -7 gives -2 each, with -1 more on the
  // first.
  for (const auto& c : cases)
    EXPECT_EQ(evenGaps(c.span, c.textWidth, c.count), c.gaps)
        << c.span << " " << c.textWidth << " " << c.count;
  // The spread text starts at Left + 2 and ends exactly at the far margin.
  const int span = evenSpan(75, 0, 0);
  // With zero margins, 2 pixels come off each side: 75 - 4.
  EXPECT_EQ(span, 71);
  int sum = 0;
  for (int g : evenGaps(span, 40, 4)) sum += g;
  EXPECT_EQ(captionX(CaptionAlign::Even, 75, 0, 0, 40) + 40 + sum, 75 - 2);
}

TEST(CaptionX, AnchorsOfTheAlignments) {
  // Left and Right keep 2 pixels inside their margin. Center halves button and text separately:
  // 75/2 - 31/2 = 37 - 15. Even starts at the left margin plus 2, whatever the right margin is.
  EXPECT_EQ(captionX(CaptionAlign::Left, 75, 5, 0, 30), 7);
  EXPECT_EQ(captionX(CaptionAlign::Right, 75, 0, 5, 30), 75 - 5 - 2 - 30);
  EXPECT_EQ(captionX(CaptionAlign::Center, 75, 0, 0, 31), 37 - 15);
  EXPECT_EQ(captionX(CaptionAlign::Even, 75, 4, 9, 30), 6);
}

TEST(Gradient, RowsTruncateTowardZeroAndOneRowIsTheBeginColour) {
  const Rgb white{255, 255, 255}, silver{192, 192, 192};
  EXPECT_EQ(gradientRow(white, silver, 0, 26), white);
  EXPECT_EQ(gradientRow(white, silver, 25, 26), silver);
  // 255 - 63 * 13 / 25 = 255 - 32.76: truncated to 223 (flooring would give 222).
  EXPECT_EQ(gradientRow(white, silver, 13, 26).r, 223);
  EXPECT_EQ(gradientRow(silver, white, 13, 26).r, 192 + 32);
  EXPECT_EQ(gradientRow(silver, white, 0, 1), silver);
  // One row and zero rows leave no rows - 1 to divide by, and both give the begin colour.
  EXPECT_EQ(gradientRow(silver, white, 0, 0), silver);
}

TEST(Colours, DecimalColoursHaveRedInTheLowByte) {
  EXPECT_EQ(rgbFromBgr(0x0080FF), (Rgb{0xFF, 0x80, 0x00}));
  EXPECT_EQ(rgbFromBgr(0x757575), (Rgb{0x75, 0x75, 0x75}));
  EXPECT_EQ(rgbFromBgr(0xFF0000), (Rgb{0, 0, 0xFF}));
}

TEST(ButtonPicture, CentringWinsOverTheStoredOffsets) {
  // Each axis is centred when its flag is set and otherwise takes the stored offset: (75 - 16) / 2
  // = 29 across, (26 - 16) / 2 = 5 down. A picture bigger than the button gets a negative origin:
  // (10 - 32) / 2 = -11.
  EXPECT_EQ(imageOrigin(75, 26, 16, 16, 10, 0, false, true), (Point{10, 5}));
  EXPECT_EQ(imageOrigin(75, 26, 16, 16, 10, 3, true, false), (Point{29, 3}));
  EXPECT_EQ(imageOrigin(20, 10, 32, 32, 10, 3, true, true), (Point{-6, -11}));
}

TEST(FocusRect, FlatFramesShiftTheRightAndBottomEdges) {
  EXPECT_EQ(focusRect(75, 26, false, FlatFrame::Bump), Rect::fromEdges(2, 2, 73, 24));
  EXPECT_EQ(focusRect(75, 26, true, FlatFrame::Flat), Rect::fromEdges(2, 2, 73, 24));
  // Bump moves the right and bottom edges out by one and Etched moves them in by one, compared
  // with the plain frame.
  EXPECT_EQ(focusRect(75, 26, true, FlatFrame::Bump), Rect::fromEdges(2, 2, 74, 25));
  EXPECT_EQ(focusRect(75, 26, true, FlatFrame::Etched), Rect::fromEdges(2, 2, 72, 23));
}

TEST(VerticalText, AlignmentAndLayoutPlaceTheTurnedText) {
  // A 30 x 100 label with text 60 wide and 18 high.
  struct Case {
    HAlign h;
    VAlign v;
    VerticalText want;
  } const cases[] = {
      {HAlign::Left, VAlign::Top, {0, 60}},
      {HAlign::Center, VAlign::Center, {6, 80}},
      {HAlign::Right, VAlign::Bottom, {12, 100}},
  };
  // The first number is the left edge of the 18-high text across the 30 width: 0, 12/2 = 6, or 30
  // - 18 = 12. The second is where the 60-long text ends downward: 60, (100 + 60) / 2 = 80, or
  // 100.
  for (const auto& c : cases)
    EXPECT_EQ(verticalTextPlacement(30, 100, 60, 18, c.h, c.v), c.want)
        << static_cast<int>(c.h) << static_cast<int>(c.v);
}

}  // namespace
}  // namespace kt
