#include "platform/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kt {
namespace {

std::string windowTitle(Display* dpy, Window w, Atom netWmName, Atom utf8) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(dpy, w, netWmName, 0, 4096, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data && count > 0) {
    title.assign(reinterpret_cast<char*>(data), count);
  } else {
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  if (data) XFree(data);
  return title;
}

}  // namespace

void x11CloseWindowsTitled(const std::vector<std::string>& titles) {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return;
  const Window root = DefaultRootWindow(dpy);
  const Atom clientList = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
  const Atom netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  const Atom closeWindow = XInternAtom(dpy, "_NET_CLOSE_WINDOW", False);
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, root, clientList, 0, 65536, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    const Window* windows = reinterpret_cast<Window*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      const std::string title = windowTitle(dpy, windows[i], netWmName, utf8);
      bool wanted = false;
      for (const auto& t : titles) wanted = wanted || t == title;
      if (!wanted) continue;
      XEvent ev{};
      ev.xclient.type = ClientMessage;
      ev.xclient.window = windows[i];
      ev.xclient.message_type = closeWindow;
      ev.xclient.format = 32;
      ev.xclient.data.l[0] = CurrentTime;
      ev.xclient.data.l[1] = 2;  // sent on the user's behalf, like a pager
      XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    }
    XFree(data);
  }
  XFlush(dpy);
  XCloseDisplay(dpy);
}

}  // namespace kt

namespace kt {

std::optional<bool> x11PointerButtonDown() {
  // One connection for the process: this is polled while a drag lasts.
  static Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return std::nullopt;
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask)) return std::nullopt;
  return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

}  // namespace kt
