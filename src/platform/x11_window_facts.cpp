/*
 * Answers single questions about a window or the session with plain Xlib calls on the caller's
 * connection, freeing what Xlib allocates before returning; no state is kept between calls.
 */
#include "platform/x11_window_facts.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "platform/x11_property.h"

namespace kt {

std::string x11WindowTitle(Display* dpy, Window w) {
  std::string title =
      X11Property(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False), 4096)
          .text();
  // An empty _NET_WM_NAME counts as missing, so the older WM_NAME is tried next.
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

std::string x11WindowClass(Display* dpy, Window w) {
  XClassHint hint{nullptr, nullptr};
  std::string out;
  if (XGetClassHint(dpy, w, &hint) && hint.res_class) out = hint.res_class;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return out;
}

bool x11WindowManagerRuns(Display* dpy) {
  const Atom wmCheck = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  const long check = X11Property(dpy, DefaultRootWindow(dpy), wmCheck, XA_WINDOW, 1).cardinal();
  // The window named on the root must carry the same property naming itself; a leftover root value
  // whose window is gone reads back 0 here and fails.
  if (check == 0) return false;
  return X11Property(dpy, static_cast<Window>(check), wmCheck, XA_WINDOW, 1).cardinal() == check;
}

Window x11TopLevel(Display* dpy, Window w) {
  const Window root = DefaultRootWindow(dpy);
  // Climbs parent by parent until the parent is the root; the cap of 16 ends the walk and returns
  // the ancestor reached so far.
  for (int depth = 0; depth < 16; ++depth) {
    Window r = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, w, &r, &parent, &children, &n)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return w;
    w = parent;
  }
  return w;
}

std::optional<bool> x11ButtonHeld(Display* dpy) {
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask)) return std::nullopt;
  return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

void x11SendRootMessage(Display* dpy, Window w, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = type;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = l0;
  ev.xclient.data.l[1] = l1;
  ev.xclient.data.l[2] = l2;
  ev.xclient.data.l[3] = l3;
  ev.xclient.data.l[4] = l4;
  // Sent to the root with the substructure masks, as EWMH requests reach the window manager;
  // XFlush pushes it out without a later call.
  XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XFlush(dpy);
}

}  // namespace kt
