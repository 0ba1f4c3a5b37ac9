/*
 * Asks the X server about the program's own top-level windows. One entry point tells whether a
 * window is mapped at the requested rectangle with its manager frame sized around it. The other
 * dumps the stacking order as text, both from the manager's list and from the server's frames.
 * Both use one display opened on first use and hold an X11ErrorTrap while they query. Helpers find
 * the client inside a frame by its WM_STATE property and describe a window by id, class, title and
 * root-relative geometry.
 */
#include "app/x11_window_check.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/x11_error_trap.h"
#include "platform/x11_property.h"
#include "platform/x11_window_facts.h"

namespace kt {

namespace {

Display* display() {
  // Opened once and kept; it is null when no X server is reachable, and both entry points then
  // treat the check as done.
  static Display* dpy = XOpenDisplay(nullptr);
  return dpy;
}

bool hasWmState(Display* d, Window w) {
  const Atom wmState = XInternAtom(d, "WM_STATE", False);
  return X11Property(d, w, wmState, wmState, 2).exists();
}

std::string describe(Display* d, Window w) {
  const std::string cls = x11WindowClass(d, w);
  const std::string title = x11WindowTitle(d, w);
  XWindowAttributes a;
  int x = 0, y = 0;
  Window child = 0;
  // Stays "gone" when the window has no attributes any more or cannot be translated to root
  // coordinates.
  char geometry[96] = "gone";
  if (XGetWindowAttributes(d, w, &a) && XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child))
    std::snprintf(geometry, sizeof geometry, "%d,%d %dx%d%s", x, y, a.width, a.height,
                  a.map_state == IsViewable ? "" : " unmapped");
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", w);
  return std::string(id) + " " + cls + " \"" + title + "\" " + geometry;
}

// The client window inside a frame (the child with WM_STATE), or w itself.
Window clientOf(Display* d, Window w) {
  // A window that already carries WM_STATE is the client; otherwise the first direct child with it
  // is the client, and 0 is returned when none has it.
  if (hasWmState(d, w)) return w;
  Window r = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &r, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !found; ++i)
      if (hasWmState(d, children[i])) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

bool x11WindowPlaced(unsigned long window, int x, int y, int width, int height) {
  Display* d = display();
  if (!d) return true;
  const X11ErrorTrap trap(d);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, window, &a) || a.map_state != IsViewable) return false;
  int rx = 0, ry = 0;
  Window child = 0;
  // The position is read relative to the root, because the attributes' x and y are relative to the
  // parent, which under a manager is the frame.
  if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &rx, &ry, &child)) return false;
  if (rx != x || ry != y || a.width != width || a.height != height) return false;
  // With no window manager there is no frame, so a matching position and size is enough.
  if (!x11WindowManagerRuns(d)) return true;
  // The manager sets the extents when it takes the window, but sizes the
  // frame later: until then the frame is a 1x1 square, and the server
  // names the window below at the points the window seems to cover.
  const auto e = X11Property(d, window, XInternAtom(d, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 4).cardinals();
  if (e.size() != 4) return false;
  const Window frame = x11TopLevel(d, window);
  XWindowAttributes f;
  if (frame == window) return true;
  if (!frame || !XGetWindowAttributes(d, frame, &f) || f.map_state != IsViewable) return false;
  // The extents are left, right, top, bottom. For extents 2,2,30,2 and an 800x600 client at
  // 100,130, the frame must be 804x632 at 98,100.
  return f.x == x - e[0] && f.y == y - e[2] && f.width == width + e[0] + e[1] && f.height == height + e[2] + e[3];
}

std::string x11StackingOrder() {
  Display* d = display();
  if (!d) return {};
  const X11ErrorTrap trap(d);
  const Window root = DefaultRootWindow(d);
  std::string out = "stacking, topmost first (window manager's list):\n";
  auto stacking = X11Property(d, root, XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False), XA_WINDOW).windows();
  // The manager's list runs bottom to top, so it is reversed to put the topmost window first.
  std::reverse(stacking.begin(), stacking.end());
  for (Window w : stacking) out += "  " + describe(d, w) + "\n";
  out += "stacking, topmost first (server's frames):\n";
  Window r = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, root, &r, &parent, &children, &n)) {
    // XQueryTree returns children bottom to top, so counting down from n gives topmost first.
    // Unviewable frames and frames without a client are skipped.
    for (unsigned int i = n; i-- > 0;) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
      const Window client = clientOf(d, children[i]);
      if (!client) continue;
      char frame[64];
      std::snprintf(frame, sizeof frame, " in frame %d,%d %dx%d", a.x, a.y, a.width, a.height);
      out += "  " + describe(d, client) + frame + "\n";
    }
  }
  if (children) XFree(children);
  return out;
}

}  // namespace kt
