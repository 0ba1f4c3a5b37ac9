#pragma once
// Number helpers shared by every screen: the one integer conversion used for
// INI values and typed input, and the rounding of computed pixel values.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kt {

// Leading blanks, an optional sign, then decimal digits, or hexadecimal digits
// after "$", "x", "X" or "0x"; nothing may follow; the value must fit 32 bits
// (hexadecimal up to FFFFFFFF, read as two's complement). Full-width digits
// are not digits.
std::optional<std::int32_t> toInt32(std::string_view text);
std::int32_t toInt32Def(std::string_view text, std::int32_t def);
// a + b held at the ends of the 32-bit range: minutes read from a damaged
// setup.ini must not wrap into a time that is already over.
std::int32_t addClamped(std::int32_t a, std::int32_t b);

// Nearest integer, halves to the even neighbour.
std::int64_t nearest(double x);
// A size designed at 96 dots per inch, on a display of the given horizontal dpi.
int scaleDpi(double size, int dpi);

}  // namespace kt
