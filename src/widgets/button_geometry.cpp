/*
 * Integer layout arithmetic for the rounded button and the caption label: gradient row colours,
 * caption line tops and left edges, even-spread gaps, the picture origin, the focus rectangle and
 * the placement of upward-turned text. The painting code of TplButton and TplLabel calls these
 * functions with widget sizes and font metrics and draws at the coordinates they return. Nothing
 * here keeps state between calls.
 */
#include "widgets/button_geometry.h"

namespace kt {

// Linear blend per channel with y running 0 ... height-1, so row 0 is begin and the last row is
// end; for example r from 0 to 255 over 3 rows gives 127 at y = 1 (255 * 1 / 2, truncated).
Rgb gradientRow(Rgb begin, Rgb end, int y, int height) {
  // One row or none would divide by zero below, so begin is used as it is.
  if (height <= 1) return begin;
  auto mix = [&](int a, int b) { return a + (b - a) * y / (height - 1); };
  return Rgb{mix(begin.r, end.r), mix(begin.g, end.g), mix(begin.b, end.b)};
}

CaptionTops captionTops(int height, int heightA, int heightB, bool emptyA, bool emptyB,
                        int lineSpace, bool vertCenter, int captionTop) {
  CaptionTops t;
  if (vertCenter) {
    // A single line sits one pixel below the exact centre, e.g. height 26 and text 16 gives 6. Two
    // lines are centred as one block of 2 * heightA + lineSpace, which goes negative when the
    // block is taller than the button.
    t.first = emptyB ? (height - heightA) / 2 + 1 : (height - 2 * heightA - lineSpace) / 2;
    t.storedTop = t.first;
    if (!emptyA) {
      t.second = t.first + heightA + lineSpace;
    } else {
      // With the first caption empty, the second line is centred alone (without the extra pixel)
      // and becomes the stored top.
      t.second = (height - heightB) / 2;
      t.storedTop = t.second;
    }
  } else {
    t.first = captionTop;
    // An empty first line gives its place to the second one.
    t.second = captionTop + (emptyA ? 0 : heightA + lineSpace);
    t.storedTop = captionTop;
  }
  return t;
}

int captionX(CaptionAlign align, int width, int marginLeft, int marginRight, int textWidth) {
  switch (align) {
    case CaptionAlign::Left:
    case CaptionAlign::Even:
      return marginLeft + 2;
    case CaptionAlign::Right:
      // The text's right edge lands 2 pixels inside the right margin, mirroring the left case.
      return width - marginRight - 2 - textWidth;
    case CaptionAlign::Center:
      break;
  }
  // Centring ignores both margins: width 75 and text 30 gives 37 - 15 = 22.
  return width / 2 - textWidth / 2;
}

int evenSpan(int width, int marginLeft, int marginRight) {
  // Two pixels come off each side, matching the marginLeft + 2 start that captionX gives the Even
  // case.
  return width - marginRight - marginLeft - 4;
}

std::vector<int> evenGaps(int span, int textWidth, int count) {
  if (count < 2) return {};
  const int free = span - textWidth;
  const int base = free / (count - 1);
  // Spreading the remainder one pixel at a time keeps the sum equal to free: free 7 over 3
  // characters gives gaps {4, 3}, while free -5 gives base -2, rest -1 and gaps {-3, -2}.
  int rest = free % (count - 1);  // takes the sign of free
  std::vector<int> gaps(static_cast<std::size_t>(count - 1), base);
  for (auto& g : gaps) {
    if (rest > 0) {
      ++g;
      --rest;
    } else if (rest < 0) {
      --g;
      ++rest;
    }
  }
  return gaps;
}

Point imageOrigin(int width, int height, int imageWidth, int imageHeight, int left, int top,
                  bool horzCenter, bool vertCenter) {
  // A picture larger than the button gives a negative origin, so it is cut evenly on both sides.
  return Point{horzCenter ? (width - imageWidth) / 2 : left,
               vertCenter ? (height - imageHeight) / 2 : top};
}

Rect focusRect(int width, int height, bool flatStyle, FlatFrame frame) {
  // The client shrunk by 2; a bump frame's edge is a pixel wider, an etched one narrower.
  const int grow = !flatStyle ? 0 : frame == FlatFrame::Bump ? 1 : frame == FlatFrame::Etched ? -1 : 0;
  return Rect::fromEdges(2, 2, width - 2 + grow, height - 2 + grow);
}

VerticalText verticalTextPlacement(int width, int height, int textWidth, int textHeight,
                                   HAlign h, VAlign v) {
  VerticalText t;
  switch (h) {
    case HAlign::Left: t.left = 0; break;  // the text's bottom side at x = text height
    case HAlign::Center: t.left = (width - textHeight) / 2; break;
    case HAlign::Right: t.left = width - textHeight; break;
  }
  switch (v) {
    case VAlign::Top: t.start = textWidth; break;
    // The text is centred on the height: height 100 and text 40 start at 70 and reach up to 30.
    // Top starts at textWidth, so the last character ends at y = 0.
    case VAlign::Center: t.start = height - (height - textWidth) / 2; break;
    case VAlign::Bottom: t.start = height; break;  // the text ends at height - text width
  }
  return t;
}

}  // namespace kt
