#pragma once
// The one colour encoding of code without Qt: the platform's 24-bit colour
// values with red in the low byte (0xBBGGRR), as the exam folder and the
// screen designs give them.
#include <cstdint>

namespace kt {

using Colour = std::uint32_t;  // 0xBBGGRR

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb rgbFromBgr(Colour bgr) {
  return Rgb{static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF)};
}
// The colour written as red, green, blue.
constexpr Colour bgrFromRgb(int r, int g, int b) {
  return static_cast<Colour>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}

}  // namespace kt
