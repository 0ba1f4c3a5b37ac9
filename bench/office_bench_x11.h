#pragma once
// The bare operation the office placement is measured against: one request to
// move/size a window and the wait for its first ConfigureNotify, on a
// connection of its own (Xlib apart from Qt).
#include <cstdint>

#include "foundation/geometry.h"

namespace kt::bench {
// Microseconds from the request to the notification; negative when none came within a second.
double bareMoveResize(std::uint64_t w, const Rect& client);
}  // namespace kt::bench
