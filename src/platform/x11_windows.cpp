#include "platform/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "platform/x11_error_trap.h"
#include "platform/x11_property.h"
#include "platform/x11_window_facts.h"

namespace kt {

void x11CloseWindowsTitled(const std::vector<std::string>& titles) {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return;
  {
    const X11ErrorTrap trap(dpy);
    const Atom clientList = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
    const Atom closeWindow = XInternAtom(dpy, "_NET_CLOSE_WINDOW", False);
    for (Window w : X11Property(dpy, DefaultRootWindow(dpy), clientList, XA_WINDOW).windows()) {
      if (std::find(titles.begin(), titles.end(), x11WindowTitle(dpy, w)) == titles.end()) continue;
      x11SendRootMessage(dpy, w, closeWindow, CurrentTime, 2);  // 2: on the user's behalf, like a pager
    }
  }
  XCloseDisplay(dpy);
}

std::optional<bool> x11PointerButtonDown() {
  // One connection for the process: this is polled while a drag lasts.
  static Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return std::nullopt;
  return x11ButtonHeld(dpy);
}

}  // namespace kt
