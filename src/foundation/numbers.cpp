/*
 * Implements the shared integer parsing, clamped addition and rounding of pixel sizes; toInt32Def
 * and scaleDpi are thin layers over toInt32 and nearest.
 */
#include "foundation/numbers.h"

#include <cfenv>
#include <cmath>

namespace kt {

std::optional<std::int32_t> toInt32(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Empty text, or a sign or hex prefix with nothing after it, is malformed.
  if (i >= s.size()) return std::nullopt;
  std::uint64_t v = 0;
  // The limit is checked after every digit, so v never grows past it and a long digit string fails
  // early; a negative decimal may reach 2147483648 because its negation is INT32_MIN.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : (neg ? 0x80000000ull : 0x7FFFFFFFull);
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = v * (hex ? 16 : 10) + d;
    if (v > limit) return std::nullopt;
  }
  // Hex reinterprets the 32 bits as two's complement: "$FFFFFFFF" reads as -1, and "-$FFFFFFFF"
  // then as 1.
  std::int64_t r = hex ? static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)))
                       : static_cast<std::int64_t>(v);
  if (neg) r = -r;
  if (r < INT32_MIN || r > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(r);
}

std::int32_t toInt32Def(std::string_view text, std::int32_t def) {
  auto v = toInt32(text);
  return v ? *v : def;
}

std::int32_t addClamped(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(sum);
}

std::int64_t nearest(double x) {
  // std::nearbyint follows the rounding mode, which is to-nearest-even by default;
  // set it explicitly so a library that changed it cannot change our pixels.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  double r = std::nearbyint(x);
  std::fesetround(old);
  return static_cast<std::int64_t>(r);
}

// Example: size 12 at 144 dpi gives 12*144/96 = 18; size 10 at 120 dpi gives 12.5, which rounds to
// the even 12.
int scaleDpi(double size, int dpi) { return static_cast<int>(nearest(size * dpi / 96.0)); }

}  // namespace kt
