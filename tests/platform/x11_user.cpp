/*
 * Acts as a user from its own X connection. Most actions are EWMH or ICCCM client messages sent to
 * the root window, which the window manager carries out. pressKeys first waits for the window to
 * become active, then injects keys through XTest. The connection is opened in the constructor, may
 * be null (which ok() reports), and is kept as void* and cast back by D.
 */
#include "x11_user.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/x11_property.h"
#include "platform/x11_window_facts.h"

namespace kt::test {
namespace {
Display* D(void* p) { return static_cast<Display*>(p); }

void rootMessage(Display* dpy, Window w, const char* type, long l0, long l1, long l2, long l3, long l4) {
  x11SendRootMessage(dpy, w, XInternAtom(dpy, type, False), l0, l1, l2, l3, l4);
}
}  // namespace

X11User::X11User() : dpy_(XOpenDisplay(nullptr)) {}
X11User::~X11User() {
  if (dpy_) XCloseDisplay(D(dpy_));
}

void X11User::moveClient(std::uint64_t w, const Rect& c) {
  // Per EWMH, gravity 10 (static) makes the coordinates describe the client area. Bits 8 to 11
  // mark x, y, width and height as given, and source 2 marks a pager-like request.
  rootMessage(D(dpy_), w, "_NET_MOVERESIZE_WINDOW", 10 | (0xF << 8) | (2 << 12), c.left, c.top, c.width, c.height);
}

void X11User::minimize(std::uint64_t w) {
  // ICCCM: the client (or a pager) asks for the iconic state.
  rootMessage(D(dpy_), w, "WM_CHANGE_STATE", IconicState, 0, 0, 0, 0);
}

void X11User::maximize(std::uint64_t w) {
  Display* dpy = D(dpy_);
  // Action 1 adds both maximized states in one message; the final 2 is the source indication.
  rootMessage(dpy, w, "_NET_WM_STATE", 1, XInternAtom(dpy, "_NET_WM_STATE_MAXIMIZED_VERT", False),
              XInternAtom(dpy, "_NET_WM_STATE_MAXIMIZED_HORZ", False), 2, 0);
}

bool X11User::hasState(std::uint64_t w, const char* state) {
  Display* dpy = D(dpy_);
  // A missing or differently typed property reads as no atoms, so the answer is then false.
  const auto states = X11Property(dpy, w, XInternAtom(dpy, "_NET_WM_STATE", False), XA_ATOM, 1024).atoms();
  return std::find(states.begin(), states.end(), XInternAtom(dpy, state, False)) != states.end();
}

bool X11User::pressKeys(std::uint64_t w, std::initializer_list<const char*> keys) {
  Display* dpy = D(dpy_);
  const Window root = DefaultRootWindow(dpy);
  rootMessage(dpy, w, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0, 0, 0);
  // Keys go where the focus is: wait until the window manager says w is active.
  XSelectInput(dpy, root, PropertyChangeMask);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const long active = X11Property(dpy, root, XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 1).cardinal();
    if (static_cast<std::uint64_t>(active) == w) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    // The events themselves are discarded; they only wake the poll, which depends on the
    // PropertyChangeMask selected on the root above.
    while (XPending(dpy) > 0) {
      XEvent ev;
      XNextEvent(dpy, &ev);
    }
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    // The poll sleeps at most the time left, so a window that never becomes active gives false
    // after about five seconds.
    poll(&p, 1, static_cast<int>(left));
  }
  std::vector<KeyCode> codes;
  for (const char* k : keys) codes.push_back(XKeysymToKeycode(dpy, XStringToKeysym(k)));
  for (KeyCode c : codes) XTestFakeKeyEvent(dpy, c, True, CurrentTime);
  // Keys are pressed in the given order and released in reverse, so "Control_L", "j" arrives with
  // the modifier held throughout.
  for (auto c = codes.rbegin(); c != codes.rend(); ++c) XTestFakeKeyEvent(dpy, *c, False, CurrentTime);
  XSync(dpy, False);
  return true;
}

void X11User::fullScreen(std::uint64_t w) {
  Display* dpy = D(dpy_);
  rootMessage(dpy, w, "_NET_WM_STATE", 1, XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False), 0, 2, 0);
}

std::uint64_t X11User::createWindow(const char* className, const char* title) {
  Display* dpy = D(dpy_);
  const Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 100, 100, 300, 200, 0, 0, 0xffffff);
  XClassHint hint{const_cast<char*>("kt-test"), const_cast<char*>(className)};
  XSetClassHint(dpy, w, &hint);
  XStoreName(dpy, w, title);
  XMapWindow(dpy, w);
  // XSync only delivers the map request; the window manager may not have managed the window yet
  // when this returns.
  XSync(dpy, False);
  return w;
}

void X11User::destroyWindow(std::uint64_t w) {
  XDestroyWindow(D(dpy_), w);
  XSync(D(dpy_), False);
}

std::uint64_t X11User::dialogOf(std::uint64_t w) {
  Display* dpy = D(dpy_);
  for (Window c : X11Property(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_CLIENT_LIST", False), XA_WINDOW)
                      .windows()) {
    Window owner = 0;
    // Only windows in the manager's _NET_CLIENT_LIST are searched, and the first whose
    // WM_TRANSIENT_FOR names w is returned.
    if (XGetTransientForHint(dpy, c, &owner) && owner == w) return c;
  }
  return 0;
}

}  // namespace kt::test
