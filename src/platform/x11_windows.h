#pragma once
// Top-level windows of the X11 session, through the window manager's EWMH
// properties. Kept apart from Qt code: the X11 headers define macros Qt uses.
#include <optional>
#include <string>
#include <vector>

namespace kt {

// Asks each managed window whose title is exactly one of titles to close.
void x11CloseWindowsTitled(const std::vector<std::string>& titles);

// Whether a pointer button is held down now, as the X server sees it (also
// while the window manager has grabbed the pointer for a move). nullopt
// without an X display.
std::optional<bool> x11PointerButtonDown();

}  // namespace kt
