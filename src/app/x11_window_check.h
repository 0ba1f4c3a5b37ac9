#pragma once
// What the scripted candidate asks the X server about our own windows before
// it acts on them and when a check fails. Kept apart from Qt code: the X11
// headers define macros Qt uses.
#include <string>

namespace kt {

// Whether the window manager has placed the top-level window: mapped,
// standing where we asked (client rectangle in device pixels) and with its
// frame sized around it (frame extents set, frame = client + extents). True without
// an X display; without a window manager once it is mapped there.
bool x11WindowPlaced(unsigned long window, int x, int y, int width, int height);

// The stacking order of the managed windows, topmost first, one per line
// with class, title and outer rectangle, as the window manager lists it
// (_NET_CLIENT_LIST_STACKING) and as the server stacks the frames
// (XQueryTree, with each frame's own rectangle); empty without an X display.
std::string x11StackingOrder();

}  // namespace kt
