#pragma once
// Geometry of the rounded button and the caption label, kept free of Qt so the
// arithmetic can be checked without a display. All divisions truncate toward
// zero, as the screens were laid out with that rounding.
#include <cstdint>
#include <vector>

#include "foundation/colour.h"
#include "foundation/geometry.h"

namespace kt {

// Colour of pixel row y of a vertical gradient over height rows.
Rgb gradientRow(Rgb begin, Rgb end, int y, int height);

struct CaptionTops {
  int first = 0;       // top of the first caption line
  int second = 0;      // top of the second caption line
  int storedTop = 0;   // what the button keeps as its caption top afterwards
};
// heightA/heightB: text heights of the two lines; emptyA/emptyB: whether the
// captions are empty. captionTop is used only when vertCenter is off.
CaptionTops captionTops(int height, int heightA, int heightB, bool emptyA, bool emptyB,
                        int lineSpace, bool vertCenter, int captionTop);

enum class CaptionAlign { Center, Left, Right, Even };

// Left edge of a caption line drawn as one piece (Left, Right or Center).
int captionX(CaptionAlign align, int width, int marginLeft, int marginRight, int textWidth);

// Span that an evenly spread caption covers, starting at marginLeft + 2.
int evenSpan(int width, int marginLeft, int marginRight);
// Gaps between the count characters of an evenly spread caption: the truncated
// share of the free room each, the remainder one pixel per gap from the left.
// Empty for fewer than two characters.
std::vector<int> evenGaps(int span, int textWidth, int count);

// Top-left of the button picture. The centre flags win over the stored offsets.
Point imageOrigin(int width, int height, int imageWidth, int imageHeight, int left, int top,
                  bool horzCenter, bool vertCenter);

enum class FlatFrame { Flat, Etched, Bump };
// Focus rectangle of the square styles: the client shrunk by 2, adjusted for
// the flat frames whose edges are one pixel wider or narrower.
Rect focusRect(int width, int height, bool flatStyle, FlatFrame frame);

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// Text turned 90 degrees reading upwards: left is the screen x of the text's
// top side, start the screen y where the first character begins (the text
// runs upwards from there).
struct VerticalText {
  int left = 0;
  int start = 0;
  bool operator==(const VerticalText&) const = default;
};
VerticalText verticalTextPlacement(int width, int height, int textWidth, int textHeight,
                                   HAlign h, VAlign v);

}  // namespace kt
