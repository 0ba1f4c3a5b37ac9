#include "app/x11_window_check.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kt {

namespace {

int ignoreXError(Display*, XErrorEvent*) { return 0; }

Display* display() {
  static Display* dpy = [] {
    Display* d = XOpenDisplay(nullptr);
    if (d) XSetErrorHandler(ignoreXError);
    return d;
  }();
  return dpy;
}

std::vector<long> longs(Display* d, Window w, const char* prop, Atom type = AnyPropertyType) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(d, w, XInternAtom(d, prop, False), 0, 65536, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    const long* v = reinterpret_cast<const long*>(data);
    out.assign(v, v + count);
  }
  if (data) XFree(data);
  return out;
}

bool windowManagerRuns(Display* d) {
  const auto check = longs(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK");
  if (check.empty() || check[0] == 0) return false;
  const auto self = longs(d, static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK");
  return !self.empty() && self[0] == check[0];
}

std::string describe(Display* d, Window w) {
  std::string cls, title;
  XClassHint hint{nullptr, nullptr};
  if (XGetClassHint(d, w, &hint)) {
    if (hint.res_class) cls = hint.res_class;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    title = name;
    XFree(name);
  }
  XWindowAttributes a;
  int x = 0, y = 0;
  Window child = 0;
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
  if (!longs(d, w, "WM_STATE").empty()) return w;
  Window r = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &r, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !found; ++i)
      if (!longs(d, children[i], "WM_STATE").empty()) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// The window's ancestor just below the root: its frame under a window manager.
Window frameOf(Display* d, Window w) {
  for (int depth = 0; depth < 16; ++depth) {
    Window r = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &r, &parent, &children, &n)) return 0;
    if (children) XFree(children);
    if (parent == r || parent == 0) return w;
    w = parent;
  }
  return w;
}

}  // namespace

bool x11WindowPlaced(unsigned long window, int x, int y, int width, int height) {
  Display* d = display();
  if (!d) return true;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, window, &a) || a.map_state != IsViewable) return false;
  int rx = 0, ry = 0;
  Window child = 0;
  if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &rx, &ry, &child)) return false;
  if (rx != x || ry != y || a.width != width || a.height != height) return false;
  if (!windowManagerRuns(d)) return true;
  // The manager sets the extents when it takes the window, but sizes the
  // frame later: until then the frame is a 1x1 square, and the server
  // names the window below at the points the window seems to cover.
  const auto e = longs(d, window, "_NET_FRAME_EXTENTS");
  if (e.size() != 4) return false;
  const Window frame = frameOf(d, window);
  XWindowAttributes f;
  if (frame == window) return true;
  if (!frame || !XGetWindowAttributes(d, frame, &f) || f.map_state != IsViewable) return false;
  return f.x == x - e[0] && f.y == y - e[2] && f.width == width + e[0] + e[1] && f.height == height + e[2] + e[3];
}

std::string x11StackingOrder() {
  Display* d = display();
  if (!d) return {};
  const Window root = DefaultRootWindow(d);
  std::string out = "stacking, topmost first (window manager's list):\n";
  auto stacking = longs(d, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  std::reverse(stacking.begin(), stacking.end());
  for (long w : stacking) out += "  " + describe(d, static_cast<Window>(w)) + "\n";
  out += "stacking, topmost first (server's frames):\n";
  Window r = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, root, &r, &parent, &children, &n)) {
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
