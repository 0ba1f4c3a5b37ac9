/*
 * Fakes pointer motion and left-button events through XTest on one display that is opened on first
 * use and shared by all three functions. Each event is flushed at once.
 */
#include "app/x11_pointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kt {

namespace {

Display* display() {
  static Display* dpy = [] {
    Display* d = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    // A display that lacks XTest is closed and cached as null, so every later call returns false.
    if (d && !XTestQueryExtension(d, &event, &error, &major, &minor)) {
      XCloseDisplay(d);
      d = nullptr;
    }
    return d;
  }();
  return dpy;
}

}  // namespace

bool x11PointerAvailable() { return display() != nullptr; }

bool x11MovePointer(int x, int y) {
  Display* d = display();
  if (!d) return false;
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XFlush(d);
  return true;
}

bool x11LeftButton(bool press) {
  Display* d = display();
  if (!d) return false;
  XTestFakeButtonEvent(d, 1, press ? True : False, CurrentTime);
  XFlush(d);
  return true;
}

}  // namespace kt
